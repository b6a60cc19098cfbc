#!/usr/bin/env python3
"""Generates chinese/PinyinTablesData.cpp, the three constant pinyin tables.

Run from the repository root:  python3 tools/gen_pinyin_tables.py
The build does not run it; its output is committed.

Sources read (Debian packages):
  unicode-data  /usr/share/unicode/Unihan_Readings.txt.bz2  (kMandarin, then
                kHanyuPinyin, kXHC1983, kTGHZ2013, kHanyuPinlu)
                /usr/share/unicode/Unihan_Variants.txt.bz2  (traditional,
                simplified, semantic and shape variants: a simplified unit
                often has its further readings only under its traditional form)
                /usr/share/unicode/UnicodeData.txt  (canonical decompositions
                of the compatibility ideographs)
                /usr/share/unicode/EquivalentUnifiedIdeograph.txt  (the
                ideograph a radical stands for, for radicals behind GBK's
                private-use units)
  locales       /usr/share/i18n/charmaps/GBK.gz, GB18030.gz  (which real
                character each private-use unit of GBK stands for, and which
                compatibility ideographs GBK holds)

The fixed parts below (row order, rows listed in full, polyphone defaults,
surnames and their special readings) are program data, not derived.
"""
import bz2
import gzip
import re
import sys
import unicodedata
from collections import OrderedDict

# Syllable rows in table order, grouped by initial.
SYLLABLE_ROWS = """
a: a ao ang ai an
b: bai ba ban bang bao ben bei beng bi bian biao bie bin bing bo bu
c: ca cai can cang cao ce cen ceng cha chai chan chang che chao chen cheng chi chong chou chua chu chuan chuang chuai chui chun cong ci chuo cu cou cun cuan cui cuo
d: da dang dan dai de dao dei deng den dia di die diao dian diu ding du dou dong dui duan duo dun
e: e en ei eng er
f: fa fang fan feng fen fei fou fo fu
g: ga gai gang gan gao gei ge geng gen gu gou gong guai gua guan gui guang gun guo
h: han hai ha hao hang hen hei he hong heng hu hua huan huai hou hun huang huo hui
j: ji jiang jie jiao jian jia jiu ju jiong jing jin jun juan jue
k: ka kai ken kao kan ke kang kua ku kou kong keng kuan kuai kui kuang kun kuo
l: lan la lai lang lao leng le li lei lia lian liang liao lie lin liu ling long lou lu lv luan lue lve lun luo
m: m mai ma man mang mao mei me men meng mi mian miao min mie ming miu mo mou mu
n: na nai nan nao nang ne nei nen neng ng ni nian niang niao nie nin ning niu nou nong nu nv nuan nun nve nuo
o: ou o
p: pa pai pan pang pao pei pen pi peng pian piao pie ping pin po pou pu
q: qi qia qian qing qie qin qiao qiang qiu qu que qiong quan qun
r: rao rang ran re reng ren rong ri rou ru rui ruan run ruo
s: sang san sai sa sao seng sen se sha shai shang shan she shao shei shen shou shi sheng shu shua shuang shuan shuai shui shun song shuo si sou su suan sui sun suo
t: ta tan tai tao tang te teng tiao tian ti tie tou tu tong ting tuan tun tui tuo
w: wa wai wei wang wen wan weng wo wu
x: xi xia xian xiang xiao xing xin xie xiong xu xiu xue xuan xun
y: ya yan yao yang ye yi yin ying yo yong you yue yuan yu yun
z: za zan zao zang zai ze zeng zen zei zha zhai zhan zhao zhang zhe zhei zhong zheng zhi zhou zhua zhu zhen zhuai zhui zhuang zhuan zhun zhuo zou zong zi zu zun zui zuan zuo
"""

# Rows whose characters are fixed (no other unit may join them).
FULL_ROWS = """
a 吖阿呵啊腌锕錒嗄厑
chua 欻
dei 嘚得
den 扥扽
dia 嗲
ei 欸誒
eng 鞥椧
gei 给給
lia 俩
lue 寽畧稤鋝鋢
lve 掠略锊圙
m 呒呣姆
miu 谬缪謬
nen 恁嫩嫰
neng 能
ng 嗯唔
nun 黁
nve 疟虐
seng 僧鬙
shei 谁
zen 怎谮譖
zhei 这
zhuai 拽转跩
"""

# Default reading of every unit read in more than one way, in lookup order.
POLYPHONE = """
厑 e, 吖 ya, 阿 a, 呵 he, 腌 yan, 嗄 sha, 閊 ci, 魞 li, 鱛 ai, 娭 xi, 佁 yi, 欸 ei
艾 ai, 嗌 yi, 噫 yi, 餲 ai, 厂 chang, 广 guang, 晻 yan, 犴 han, 胺 an, 肮 ang, 卬 yang, 仰 yang
凹 ao, 嚣 xiao, 夭 ao, 拗 ao, 鎺 ha, 鯐 li, 叭 ba, 鎺 ba, 伯 bo, 杷 pa, 叭 ba, 耙 pa
瓸 bai, 兡 bai, 陌 mo, 柏 bai, 伴 ban, 拌 ban, 坢 pan, 柈 pan, 膀 bang, 旁 pang, 蚌 bang, 棓 bang
搒 bang, 磅 bang, 炮 pao, 枹 bao, 薄 bo, 堡 bao, 刨 pao, 袌 pao, 暴 bao, 瀑 pu, 曝 bao, 陂 bei
椑 bei, 孛 bei, 被 bei, 贲 ben, 夯 hang, 萙 ta, 蛯 bi, 鎞 bi, 吡 pi, 箄 pai, 芘 bi, 泌 mi
秘 mi, 裨 bi, 辟 pi, 睥 pi, 扁 bian, 褊 bian, 便 bian, 缏 bian, 杓 shao, 骠 biao, 麃 pao, 玢 fen
槟 bing, 屏 ping, 绠 geng, 卜 bu, 畓 da, 泊 po, 魄 po, 埔 pu, 拆 chai, 嚓 ca, 偲 si, 参 can
篸 can, 掺 chan, 孱 chan, 臧 zang, 藏 cang, 猠 o, 硛 ce, 侧 ce, 筴 ce, 噌 cheng, 曾 ceng, 差 cha
喳 zha, 查 cha, 猹 cha, 楂 zha, 槎 cha, 刹 sha, 咤 zha, 柴 chai, 茝 chai, 瘥 cuo, 单 dan, 禅 chan
长 chang, 倘 tang, 惝 chang, 绰 chuo, 焯 chao, 剿 chao, 朝 chao, 鼌 zhao, 嘲 chao, 车 che, 尺 chi, 嗔 chen
称 cheng, 铛 dang, 樘 tang, 乘 cheng, 盛 sheng, 澄 cheng, 坻 di, 瘈 zhi, 涌 yong, 虫 chong, 种 zhong, 重 zhong
仇 chou, 帱 chou, 杻 niu, 臭 chou, 助 zhu, 褚 zhu, 畜 chu, 俶 chu, 滀 chu, 欻 xu, 啜 chuo, 传 chuan
串 chuan, 幢 zhuang, 椎 zhui, 錞 chun, 婼 ruo, 茈 zi, 兹 zi, 伺 si, 枞 cong, 楤 song, 卒 zu, 趣 qu
菆 zou, 攒 zan, 粹 cui, 蹲 dun, 酂 zan, 鶎 ku, 嗒 da, 沓 ta, 惮 dan, 大 da, 汏 tai, 呔 dai
骀 dai, 掸 dan, 黵 dan, 石 shi, 弹 tan, 澹 dan, 乭 dao, 叨 dao, 焘 dao, 的 de, 地 di, 底 di
得 de, 嘚 de, 嚸 di, 提 ti, 翟 di, 蹢 di, 杕 di, 揥 ti, 阽 dian, 佃 dian, 钿 dian, 鸟 niao
调 tiao, 铫 diao, 咥 die, 昳 die, 喋 die, 揲 die, 螲 zhi, 丁 ding, 町 ding, 铤 ting, 侗 tong, 垌 dong
恫 dong, 峒 tong, 都 dou, 读 du, 渎 du, 叾 du, 阇 du, 度 duo, 斁 yi, 敦 dun, 镦 dui, 沌 dun
囤 tun, 楯 dun, 鯲 wu, 驮 tuo, 堕 duo, 仒 o, 旕 o, 襨 e, 欕 mi, 恶 e, 哦 o, 蛾 e
阏 e, 椧 mi, 臑 nao, 佴 er, 发 fa, 酦 fa, 番 fan, 袢 pan, 繁 fan, 仿 fang, 彷 pang, 芾 fu
怫 fu, 濆 fen, 冯 feng, 佛 fo, 否 fou, 莩 fu, 俛 mian, 脯 pu, 乫 ga, 凩 xi, 軈 ya, 夹 jia
伽 ga, 呷 xia, 咖 ka, 轧 zha, 芥 jie, 盖 gai, 奸 jian, 感 gan, 赣 gan, 扛 kang, 戆 gang, 皋 gao
羙 mei, 镐 gao, 乬 ge, 巪 xi, 唟 ge, 仡 yi, 纥 ge, 咯 ge, 革 ge, 鬲 ge, 蛤 ge, 合 he
硌 luo, 给 gei, 哏 gen, 红 hong, 唝 gong, 句 ju, 枸 gou, 呱 gua, 家 jia, 鹘 gu, 汩 gu, 谷 gu
苦 ku, 贾 jia, 鹄 gu, 嘏 gu, 雇 gu, 栝 gua, 纶 lun, 矜 jin, 莞 guan, 归 gui, 龟 gui, 廆 gui
鲑 gui, 氿 jiu, 炅 jiong, 炔 que, 柜 gui, 桧 hui, 鳜 gui, 涡 wo, 乤 ha, 扖 ru, 溌 tu, 噺 xi
鱩 ta, 虾 xia, 咳 ke, 嗨 hai, 还 huan, 害 hai, 炕 kang, 行 xing, 吭 keng, 巷 xiang, 貉 he, 遤 he
和 he, 核 he, 吓 xia, 猲 xie, 熇 he, 嘿 hei, 戏 xi, 芴 wu, 浒 hu, 唬 hu, 楛 ku, 砉 xu
郇 xun, 圜 yuan, 嬛 huan, 眩 xuan, 炜 wei, 珲 hun, 睢 hui, 会 hui, 浍 hui, 哕 yue, 荤 hun, 奇 qi
其 qi, 缉 ji, 稽 ji, 亟 ji, 藉 ji, 齐 qi, 系 xi, 荠 ji, 祭 ji, 偈 jie, 嗧 jia, 茄 qie
葭 jia, 假 jia, 价 jia, 浅 qian, 犍 jian, 囝 jian, 见 jian, 槛 kan, 将 jiang, 降 jiang, 强 qiang, 蕉 jiao
徼 jiao, 嚼 jiao, 角 jiao, 侥 jiao, 脚 jiao, 湫 jiu, 缴 jiao, 峤 qiao, 觉 jiao, 校 xiao, 楷 kai, 桔 jie
絜 xie, 解 jie, 廑 jin, 劲 jing, 倞 liang, 靓 liang, 且 qie, 苴 ju, 蛆 qu, 趄 qie, 咀 ju, 籧 qu
苣 ju, 圈 quan, 卷 juan, 踡 quan, 隽 jun, 阙 que, 噱 xue, 筠 jun, 麇 qun, 浚 jun, 焌 jun, 凧 ka
裃 ka, 聢 li, 鯑 ke, 鶍 si, 卡 ka, 厼 mu, 迲 o, 穒 o, 壳 ke, 隗 wei, 鮱 luo, 落 luo
腊 la, 蜡 la, 癞 lai, 莨 liang, 潦 liao, 姥 lao, 獠 liao, 络 luo, 烙 lao, 朰 te, 榁 mu, 肋 lei
乐 yue, 勒 lei, 漯 luo, 棱 leng, 甅 li, 蠡 li, 栎 li, 跞 li, 俩 liang, 飂 liu, 蓼 liao, 挘 lie
六 liu, 陆 lu, 碌 lu, 泷 long, 弄 nong, 偻 lou, 露 lu, 绿 lv, 捋 luo, 率 shuai, 呣 m, 姆 mu
唜 si, 魸 na, 孖 zi, 抹 mo, 摩 mo, 埋 mai, 脉 mai, 蔓 wan, 尨 meng, 氓 mang, 冒 mao, 乄 shi
匁 mo, 没 mei, 糜 mi, 谜 mi, 汶 wen, 亹 wei, 黾 min, 鼡 ne, 蓂 ming, 免 mian, 渑 mian, 缪 miu
乜 mie, 丆 ne, 乮 ri, 无 wu, 模 mo, 万 wan, 莫 mo, 袜 wa, 牟 mou, 那 na, 南 nan, 哪 na
内 nei, 呐 na, 娜 na, 艿 nai, 呶 nao, 縇 o, 唔 wu, 哛 po, 鳰 o, 溺 ni, 嶷 yi, 粘 zhan
捻 nian, 辗 zhan, 尿 niao, 宁 ning, 莻 xi, 喏 nuo, 疟 nve, 区 qu, 巼 xi, 派 pai, 闏 ying, 迫 po
胖 pang, 拚 pin, 喸 xi, 朴 pu, 娉 pin, 乶 po, 栖 qi, 踦 qi, 蹊 qi, 圻 qi, 俟 si, 綮 qing
契 qi, 砌 qie, 铅 qian, 嗛 xian, 荨 qian, 羬 xian, 纤 xian, 茜 xi, 倩 qian, 慊 qie, 雀 que, 鞘 qiao
亲 qin, 覃 tan, 溱 qin, 鲭 qing, 蝤 qiu, 券 quan, 芍 shao, 荛 yao, 若 ruo, 葚 shen, 乽 za, 乼 zu
乺 sao, 鑓 ya, 虄 sa, 扨 te, 苆 su, 栍 ying, 摋 sa, 思 si, 塞 sai, 糁 shen, 燥 zao, 色 se
杉 shan, 莎 sha, 挲 sha, 噎 ye, 奢 she, 啑 ti, 厦 xia, 酾 shi, 栅 shan, 剡 yan, 汤 tang, 蛸 xiao
苕 shao, 畬 she, 折 zhe, 蛇 she, 叶 ye, 拾 shi, 歙 she, 谁 shui, 籡 shi, 莘 shen, 什 shen, 椹 shen
狌 sheng, 省 sheng, 嘘 xu, 识 shi, 食 shi, 氏 shi, 似 si, 峙 zhi, 螫 shi, 熟 shu, 荼 tu, 属 shu
术 shu, 庶 shu, 说 shuo, 忪 song, 宿 su, 缩 suo, 燵 tui, 拓 tuo, 潭 tan, 陶 tao, 罀 yo, 忒 tui
擿 ti, 荑 yi, 裼 xi, 僮 tong, 侻 tuo, 褪 tui, 屯 tun, 崴 wei, 菀 wan, 尢 you, 亡 wang, 圩 wei
尾 wei, 尉 wei, 遗 yi, 蔚 wei, 挝 wo, 涴 wan, 於 yu, 铻 wu, 夞 yi, 硳 ze, 褶 zhe, 洗 xi
铣 xi, 县 xian, 削 xiao, 邪 xie, 荥 ying, 褎 you, 吁 yu, 芧 zhu, 窨 yin, 厌 yan, 咽 yan, 殷 yin
芫 yuan, 约 yue, 繇 yao, 钥 yao, 拽 zhuai, 育 yu, 喁 yong, 柚 you, 粥 zhou, 熨 yun, 员 yuan, 扎 zha
拶 zan, 囋 za, 咋 za, 甾 zai, 仔 zi, 奘 zang, 责 ze, 择 ze, 综 zong, 着 zhuo, 啁 zhou, 爪 zhua
这 zhe, 吱 zhi, 祝 zhu, 躅 zhuo, 转 zhuan, 赚 zhuan, 篹 zuan, 觜 zui, 鲅 ba, U+E83D pa, 扳 ban, 般 ban
剥 bao, 趵 bao, 蕃 fan, U+FA0D gu, 桁 heng, 珩 heng, 牙 ya, U+E82A song, 嘬 zuo, 撮 cuo, 笮 zuo, 琢 zhuo
"""

# Surnames in table order.
SURNAMES = """
赵 钱 孙 李 周 吴 郑 王 冯 陈 褚 卫 蒋 沈 韩 杨 朱 秦 尤 许 何 吕 施 张 孔 曹 严 华 金 魏 陶 姜 戚 谢 邹 喻 柏 水 窦 章 云 苏 潘 葛 奚 范 彭 郎 鲁 韦
昌 马 苗 凤 花 方 俞 任 袁 柳 酆 鲍 史 唐 费 廉 岑 薛 雷 贺 倪 汤 滕 殷 罗 毕 郝 邬 安 常 乐 于 时 傅 皮 卞 齐 康 伍 余 元 卜 顾 孟 平 黄 和 穆 萧 尹
姚 邵 湛 汪 祁 毛 禹 狄 米 贝 明 臧 计 伏 成 戴 谈 宋 茅 庞 熊 纪 舒 屈 项 祝 董 梁 杜 阮 蓝 闵 席 季 麻 强 贾 路 娄 危 江 童 颜 郭 梅 盛 林 刁 钟 徐
邱 骆 高 夏 蔡 田 樊 胡 凌 霍 虞 万 支 柯 昝 管 卢 莫 经 房 裘 缪 干 解 应 宗 丁 宣 贲 邓 郁 单 杭 洪 包 诸 左 石 崔 吉 钮 龚 程 嵇 邢 滑 裴 陆 荣 翁
荀 羊 於 惠 甄 曲 家 封 芮 羿 储 靳 汲 邴 糜 松 井 段 富 巫 乌 焦 巴 弓 牧 隗 山 谷 车 侯 宓 蓬 全 郗 班 仰 秋 仲 伊 宫 宁 仇 栾 暴 甘 钭 厉 戎 祖 武
符 刘 景 詹 束 龙 叶 幸 司 韶 郜 黎 蓟 薄 印 宿 白 怀 蒲 邰 从 鄂 索 咸 籍 赖 卓 蔺 屠 蒙 池 乔 阴 郁 胥 能 苍 双 闻 莘 党 翟 谭 贡 劳 逄 姬 申 扶 堵
冉 宰 郦 雍 郤 璩 桑 桂 濮 牛 寿 通 边 扈 燕 冀 郏 浦 尚 农 温 别 庄 晏 柴 瞿 阎 充 慕 连 茹 习 宦 艾 鱼 容 向 古 易 慎 戈 廖 庾 终 暨 居 衡 步 都 耿
满 弘 匡 国 文 寇 广 禄 阙 东 欧 殳 沃 利 蔚 越 夔 隆 师 巩 厍 聂 晁 勾 句 敖 融 冷 訾 辛 阚 那 简 饶 空 曾 母 沙 乜 养 鞠 须 丰 巢 关 蒯 相 查 后 荆
红 游 竺 权 逯 盖 益 桓 公 万俟 司马 上官 欧阳 夏侯 诸葛 闻人 东方 赫连 皇甫 尉迟 公羊 澹台 公冶 宗政 濮阳 淳于 单于 太叔 申屠 公孙 仲孙 轩辕 令狐 钟离 宇文 长孙 慕容 鲜于 闾丘 司徒 司空 亓官 司寇 仉督 子车 颛孙 端木 巫马 公西 漆雕
乐正 壤驷 公良 拓跋 夹谷 宰父 榖梁 晋 楚 闫 法 汝 鄢 涂 钦 段干 百里 东郭 南门 呼延 归 海 羊舌 微 生 岳 帅 缑 亢 况 后 有 琴 梁丘 左丘 东门 西门 商 牟 佘 佴 伯 赏 南宫 墨 哈 谯 笪 年 爱
阳 佟 第五 言 福 黑 区 朴 繁 员 蕃 种 秘 谌 啜 邸 苻 甫 杲 艮 冠 妫 过 晟 隽 逢 邳 莆 溥 亓 少 召 折 彤 庹 宛 尉 冼 洗 郇 幺 郧 恽 郓 羊角 妘 祭 砦 占 仉
中行 禚 迮 覃
"""

# Surname rows read otherwise than character by character (row, surname, reading).
SURNAME_READINGS = """
11 褚 chu
172 缪 miao
174 解 xie
182 单 shan
226 隗 kui
242 仇 qiu
246 钭 tou
286 能 nai
292 翟 zhai
349 都 du
375 句 gou
386 曾 zeng
389 乜 nie
398 查 zha
410 万俟 moqi
419 皇甫 huangpu
420 尉迟 yuchi
422 澹台 tantai
427 单于 chanyu
436 长孙 zhangsun
439 闾丘 luqiu
445 子车 ziju
491 佴 nai
506 黑 he
507 区 ou
508 朴 piao
509 繁 po
510 员 yun
511 蕃 pi
512 种 chong
513 秘 bi
515 啜 chuai
524 晟 cheng
525 隽 juan
526 逢 pang
532 召 shao
533 折 she
539 洗 xian
545 羊角 yangjue
547 祭 zhai
551 中行 zhonghang
554 覃 qin
"""

# Further readings of a few units read in several ways that the data files
# give one reading for (measure words written as one unit, older readings).
EXTRA_READINGS = {
    0x74F8: ['ke'], 0x5161: ['ke'], 0x7505: ['ke'], 0x55E7: ['lun'],
    0x964C: ['bai'], 0x7765: ['bi'], 0x7339: ['zha'], 0x54A4: ['cha'],
    0x87AB: ['zhe'], 0x6256: ['na'], 0x88C3: ['shang'], 0x6318: ['luo'],
    0x8644: ['sha'], 0x5962: ['cha'], 0x7259: ['wu'], 0xE82A: ['chong'],
}

UNIHAN = '/usr/share/unicode/Unihan_Readings.txt.bz2'
UNIHAN_VARIANTS = '/usr/share/unicode/Unihan_Variants.txt.bz2'
UNICODE_DATA = '/usr/share/unicode/UnicodeData.txt'
EQUIVALENTS = '/usr/share/unicode/EquivalentUnifiedIdeograph.txt'
GBK = '/usr/share/i18n/charmaps/GBK.gz'
GB18030 = '/usr/share/i18n/charmaps/GB18030.gz'
OUTPUT = 'chinese/PinyinTablesData.cpp'

READING_FIELDS = ['kMandarin', 'kHanyuPinyin', 'kXHC1983', 'kTGHZ2013', 'kHanyuPinlu']
MODERN_FIELDS = ['kMandarin', 'kXHC1983', 'kTGHZ2013', 'kHanyuPinlu']
UNIFIED_FIRST, UNIFIED_LAST = 0x4E00, 0x9FA5
PUA_FIRST, PUA_LAST = 0xE815, 0xE863
FIXED_UNITS = {0x311A: 'ya', 0x311D: 'ye'}  # the Bopomofo letters a and e
EXCLUDED_UNITS = {0x5159}                     # a unit of measure, not a syllable


def unit(text):
    """'U+XXXX' or a single character -> code point."""
    if text.startswith('U+'):
        return int(text[2:], 16)
    assert len(text) == 1, text
    return ord(text)


def parse_rows():
    rows = []
    for line in SYLLABLE_ROWS.strip().split('\n'):
        initial, names = line.split(':')
        for syllable in names.split():
            assert syllable[0] == initial, syllable
            rows.append(syllable)
    return rows


def parse_pairs(text):
    pairs = []
    for item in re.split(r'[,\n]', text):
        item = item.strip()
        if item:
            a, b = item.split()
            pairs.append((a, b))
    return pairs


def toneless(reading):
    """A Unihan reading such as 'lǜ' -> 'lv'; None for anything not plain pinyin."""
    text = unicodedata.normalize('NFD', reading.strip().lower())
    text = text.replace('u\u0308', 'v').replace('e\u0302', 'e')
    text = ''.join(c for c in text if not unicodedata.combining(c))
    return text if re.fullmatch(r'[a-z]+', text) else None


def split_syllables(text, row_index):
    """'baike' -> ['bai', 'ke'] when the text is a run of known syllables."""
    if not text:
        return []
    for n in range(min(6, len(text)), 0, -1):
        head = text[:n]
        if head in row_index:
            rest = split_syllables(text[n:], row_index) if n < len(text) else []
            if n == len(text) or rest:
                return [head] + rest
    return []


def read_unihan(fields=READING_FIELDS):
    readings = {}
    with bz2.open(UNIHAN, 'rt', encoding='utf-8') as f:
        for line in f:
            if not line.startswith('U+'):
                continue
            code, field, value = line.rstrip('\n').split('\t')
            if field not in fields:
                continue
            values = []
            for token in value.split():
                # "64223.070:duì,chún" and "0170.090:chún" carry a locator first;
                # kHanyuPinlu gives "chún(12)".
                token = token.split(':')[-1]
                for part in token.split(','):
                    values.append(re.sub(r'\(\d+\)$', '', part))
            readings.setdefault(int(code[2:], 16), {})[field] = values
    ordered = {}
    for cp, fields in readings.items():
        seq = []
        for field in fields:
            for value in fields.get(field, []):
                t = toneless(value)
                if t and t not in seq:
                    seq.append(t)
        ordered[cp] = seq
    return ordered


def read_variants():
    variants = {}
    fields = ('kTraditionalVariant', 'kSimplifiedVariant', 'kSemanticVariant', 'kZVariant')
    with bz2.open(UNIHAN_VARIANTS, 'rt', encoding='utf-8') as f:
        for line in f:
            if not line.startswith('U+'):
                continue
            code, field, value = line.rstrip('\n').split('\t')
            if field in fields:
                targets = [int(t.split('<')[0][2:], 16) for t in value.split()]
                variants.setdefault(int(code[2:], 16), []).extend(targets)
    return variants


def read_equivalents():
    equivalents = {}
    with open(EQUIVALENTS, encoding='utf-8') as f:
        for line in f:
            line = line.split('#')[0].strip()
            if not line:
                continue
            source, target = [c.strip() for c in line.split(';')]
            first, _, last = source.partition('..')
            for cp in range(int(first, 16), int(last or first, 16) + 1):
                equivalents[cp] = int(target, 16)
    return equivalents


def read_decompositions():
    decomp = {}
    with open(UNICODE_DATA, encoding='utf-8') as f:
        for line in f:
            cells = line.split(';')
            cp = int(cells[0], 16)
            if 0xF900 <= cp <= 0xFAFF and cells[5] and not cells[5].startswith('<'):
                decomp[cp] = int(cells[5].split()[0], 16)
    return decomp


def read_charmap(path):
    """bytes -> code point, and code point -> bytes, commented-out lines included."""
    by_bytes, by_code = {}, {}
    pattern = re.compile(r'^%?\s*<U([0-9A-Fa-f]+)>\s+(\S+)')
    with gzip.open(path, 'rt', encoding='latin-1') as f:
        for line in f:
            m = pattern.match(line)
            if not m:
                continue
            cp, seq = int(m.group(1), 16), m.group(2).lower()
            commented = line.startswith('%')
            if not commented:
                by_bytes.setdefault(seq, cp)
            by_code.setdefault(cp, seq)
    return by_bytes, by_code


def main():
    rows = parse_rows()
    assert len(rows) == 411 and len(set(rows)) == 411
    row_index = {s: i for i, s in enumerate(rows)}
    full = {s: [unit(c) for c in chars] for s, chars in parse_pairs(FULL_ROWS)}
    polyphone = [(unit(c), r) for c, r in parse_pairs(POLYPHONE)]
    assert len(polyphone) == 708
    poly_default = {}
    poly_readings = {}
    for cp, r in polyphone:
        assert r in row_index, r
        poly_default.setdefault(cp, r)
        poly_readings.setdefault(cp, []).append(r)
    surnames = SURNAMES.split()
    assert len(surnames) == 554
    surname_readings = {}
    for line in SURNAME_READINGS.strip().split('\n'):
        number, name, reading = line.split()
        assert surnames[int(number) - 1] == name, line
        surname_readings[int(number) - 1] = reading

    unihan = read_unihan()
    modern_readings = read_unihan(MODERN_FIELDS)
    raw_readings = unihan
    variants = read_variants()
    equivalents = read_equivalents()
    decomp = read_decompositions()
    gbk_bytes, gbk_code = read_charmap(GBK)
    gb18030_bytes, _ = read_charmap(GB18030)

    # Every unit to place, with the code point whose readings it takes.
    sources = OrderedDict()
    for cp in sorted(FIXED_UNITS):
        sources[cp] = None
    for cp in range(UNIFIED_FIRST, UNIFIED_LAST + 1):
        sources[cp] = cp
    for cp in range(PUA_FIRST, PUA_LAST + 1):
        seq = gbk_code.get(cp)
        real = gb18030_bytes.get(seq) if seq else None
        if real is not None and real != cp:
            sources[cp] = real
    for cp in range(0xF900, 0xFAFF + 1):
        if cp in gbk_code and gbk_bytes.get(gbk_code[cp]) == cp:
            sources[cp] = decomp.get(cp, cp)
    for cp in EXCLUDED_UNITS:
        sources.pop(cp, None)

    full_members = {}
    for s, units in full.items():
        for cp in units:
            full_members.setdefault(cp, []).append(s)

    def allowed(cp, s):
        return s in row_index and (s not in full or cp in full[s])

    def second_reading(cp, src, chosen):
        # A unit read in several ways whose own data gives one reading only: take
        # the further reading of a variant form, then a syllable of a measure
        # word written as one unit, then the short list above.
        candidates = []
        for v in variants.get(src, []):
            candidates += unihan.get(v, [])
        for reading in raw_readings.get(src, []):
            candidates += split_syllables(reading, row_index)
        candidates += EXTRA_READINGS.get(cp, [])
        for s in candidates:
            if s not in chosen and allowed(cp, s):
                return [s]
        return []

    placed = {}  # code point -> list of syllables
    for cp, src in sources.items():
        if cp in FIXED_UNITS:
            placed[cp] = [FIXED_UNITS[cp]]
            continue
        readings = [s for s in unihan.get(src, []) if allowed(cp, s)]
        if not readings:
            # No reading of its own (radicals, compatibility ideographs): read it as the
            # ideograph it stands for, or as its variants.
            for v in [equivalents.get(src)] + variants.get(src, []):
                readings += [s for s in unihan.get(v, []) if allowed(cp, s) and s not in readings]
        listed = full_members.get(cp, [])
        if cp in poly_default:
            # The readings of today's dictionaries; the historical ones of the large
            # dictionary only when those give no second reading.
            modern = [s for s in modern_readings.get(src, []) if allowed(cp, s)]
            chosen = []
            for s in poly_readings[cp] + listed + modern:
                if s not in chosen:
                    chosen.append(s)
            for s in readings:
                if len(chosen) < 2 and s not in chosen:
                    chosen.append(s)
            if len(chosen) < 2:
                chosen += second_reading(cp, src, chosen)
        elif listed:
            chosen = listed[:1]
        else:
            chosen = readings[:1]
        if chosen:
            placed[cp] = chosen

    # Every unit read in several ways must be a polyphone; every other unit stays in one row.
    missing = [cp for cp in poly_default if len(placed.get(cp, [])) < 2]
    for cp in missing:
        print('polyphone with one reading only: U+%04X %s' % (cp, placed.get(cp)), file=sys.stderr)

    row_units = [[] for _ in rows]
    for s, units in full.items():
        row_units[row_index[s]] = list(units)
    for cp in sorted(placed):
        for s in placed[cp]:
            if s not in full:
                row_units[row_index[s]].append(cp)

    # Surname readings: character by character as the conversion reads them, unless given.
    first_row = {}
    for i, units in enumerate(row_units):
        for cp in units:
            first_row.setdefault(cp, rows[i])

    def char_reading(ch):
        cp = ord(ch)
        if cp in poly_default:
            return poly_default[cp]
        if 0x311A <= cp <= 0xFA29 and cp in first_row:
            return first_row[cp]
        return ch

    surname_rows = []
    for i, name in enumerate(surnames):
        reading = surname_readings.get(i) or ''.join(char_reading(c) for c in name)
        assert re.fullmatch(r'[a-z]+', reading), (name, reading)
        surname_rows.append((name, reading))

    write_output(rows, row_units, polyphone, surname_rows)
    total = sum(len(u) for u in row_units)
    print('units %d, distinct %d, polyphones short of a second row %d'
          % (total, len(placed), len(missing)), file=sys.stderr)
    for lo, hi, name in ((0x4E00, 0x9FA5, 'unified'), (0xE000, 0xF8FF, 'private-use'),
                         (0xF900, 0xFAFF, 'compatibility')):
        print('%s: %d' % (name, sum(1 for cp in placed if lo <= cp <= hi)), file=sys.stderr)


def u16(units):
    out = []
    for cp in units:
        if 0x4E00 <= cp <= 0x9FFF:
            out.append(chr(cp))
        else:
            out.append('\\u%04X' % cp)
    return 'u"' + ''.join(out) + '"'


def write_output(rows, row_units, polyphone, surname_rows):
    lines = [
        '// GENERATED FILE - do not edit. Made by tools/gen_pinyin_tables.py;',
        '// run it again from the repository root to regenerate.',
        '',
        '#include "PinyinTables.h"',
        '',
        'const PinyinSyllableRow PinyinSyllableTable[kPinyinSyllableRowCount] = {',
    ]
    for s, units in zip(rows, row_units):
        lines.append('    {\'%s\', "%s", %s},' % (s[0], s, u16(units)))
    lines += ['};', '', 'const PolyphoneReadingRow PolyphoneReadingTable[kPolyphoneReadingRowCount] = {']
    for cp, r in polyphone:
        lines.append('    {u\'%s\', "%s"},' % (u16([cp])[2:-1], r))
    lines += ['};', '', 'const SurnameReadingRow SurnameReadingTable[kSurnameReadingRowCount] = {']
    for name, r in surname_rows:
        lines.append('    {%s, "%s"},' % (u16([ord(c) for c in name]), r))
    lines += ['};', '']
    with open(OUTPUT, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))


if __name__ == '__main__':
    main()
