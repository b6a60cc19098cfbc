<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of the main window, its form, the workers and the application shell.
     One <context> per class, contexts sorted by name, messages sorted by source. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CFramelessWindow</name>
    <message>
        <source>%1 empty output folders were kept: nothing showed they were the ones the run made</source>
        <translation>%1个空的输出文件夹已保留：无法确认是本次处理新建的</translation>
    </message>
    <message>
        <source>%1 output folders were filled by another while they were being removed and another took their names; each is kept beside it, named as before with ~velmo-made- and a random ending</source>
        <translation>%1个输出文件夹在删除期间被他人放入了内容，且其名称已被占用；它们保留在原处，名为原名后加 ~velmo-made- 及随机字符</translation>
    </message>
    <message>
        <source>%1 entries were left as they are, each for the reason its row gives; undo can be tried again for them</source>
        <translation>%1个项目保持原样，原因见各行状态，可对其再次撤销</translation>
    </message>
    <message>
        <source>%1 entries were left as they are: nothing proved them the ones the run left; undo can be tried again for them</source>
        <translation>%1个项目保持原样：无法证明是本次处理留下的，可对其再次撤销</translation>
    </message>
    <message>
        <source>%1 entries were left where the run put them: the disk cannot prove that the folder where they go back is the one they left; undo can be tried again for them</source>
        <translation>%1个项目留在处理后的位置：磁盘无法证明原位置上的文件夹就是其原来所在的文件夹，可对其再次撤销</translation>
    </message>
    <message>
        <source>%1 entries were left where the run put them: the folder they left is gone and cannot be made again where it was; undo can be tried again for them</source>
        <translation>%1个项目留在处理后的位置：其原来所在的文件夹已不存在，且无法在原处重建，可对其再次撤销</translation>
    </message>
    <message>
        <source>%1 entries were left where the run put them: the folder where they go back is not the one they left; undo can be tried again for them</source>
        <translation>%1个项目留在处理后的位置：原位置上的文件夹不是其原来所在的文件夹，可对其再次撤销</translation>
    </message>
    <message>
        <source>%1 entries were left where the run put them: their folder was moved or replaced after it was checked; undo can be tried again for them</source>
        <translation>%1个项目留在处理后的位置：其所在文件夹在检查后被移走或替换，可对其再次撤销</translation>
    </message>
    <message>
        <source>%1 files left as they were</source>
        <translation>%1个文件保持原名</translation>
    </message>
    <message>
        <source>%1 files that cannot be added or already exist in the list have been filtered for you</source>
        <translation>已为您过滤 %1 个无法添加或已存在于列表中的文件</translation>
    </message>
    <message>
        <source>%1 requests were neither files nor folders.</source>
        <translation>%1 个请求既不是文件也不是文件夹。</translation>
    </message>
    <message>
        <source>%1 requests were not taken: too many were waiting. Open them again once these are listed.</source>
        <translation>%1 个请求未被接收：等待中的请求过多，请在当前文件添加完成后再次打开。</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>2000-01-01</source>
        <translation>2000-01-01</translation>
    </message>
    <message>
        <source>2000-01-01 16&apos;00&apos;00</source>
        <translation>2000-01-01 16&apos;00&apos;00</translation>
    </message>
    <message>
        <source>2000-01-01-16-00-00</source>
        <translation>2000-01-01-16-00-00</translation>
    </message>
    <message>
        <source>20000101</source>
        <translation>20000101</translation>
    </message>
    <message>
        <source>20000101160000</source>
        <translation>20000101160000</translation>
    </message>
    <message>
        <source>2000年1月1日</source>
        <translation>2000年1月1日</translation>
    </message>
    <message>
        <source>2000年1月1日 16时00分00秒</source>
        <translation>2000年1月1日 16时00分00秒</translation>
    </message>
    <message>
        <source>All Chinese characters</source>
        <translation>全部汉字</translation>
    </message>
    <message>
        <source>All Numbers</source>
        <translation>全部数字</translation>
    </message>
    <message>
        <source>All letter</source>
        <translation>全部字母</translation>
    </message>
    <message>
        <source>All lowercase</source>
        <translation>全部小写</translation>
    </message>
    <message>
        <source>All special characters</source>
        <translation>全部特殊字符</translation>
    </message>
    <message>
        <source>All uppercase</source>
        <translation>全部大写</translation>
    </message>
    <message>
        <source>Another user&apos;s files block this program&apos;s private folder: files opened from elsewhere (the command line, the context menu) will each open in a new window instead of this one.</source>
        <translation>本程序的专用文件夹被其他用户的文件占用：从别处（命令行、右键菜单）打开的文件将各自在新窗口中打开，而不是在此窗口中。</translation>
    </message>
    <message>
        <source>Are you sure you want to close the client?</source>
        <translation>确定要关闭客户端吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to withdraw the operation?</source>
        <translation>确定要撤回本次操作吗？</translation>
    </message>
    <message>
        <source>Cannot add file, or the file already exists in the list</source>
        <translation>无法添加文件，或文件已存在于列表中</translation>
    </message>
    <message>
        <source>Cannot add files: nothing is at these paths:</source>
        <translation>无法添加文件：以下路径不存在：</translation>
    </message>
    <message>
        <source>Cannot find &apos;%1&apos;. Please check that the path is correct</source>
        <translation>找不到&apos;%1&apos;，请检查路径是否正确</translation>
    </message>
    <message>
        <source>Case switching</source>
        <translation>大小写转换</translation>
    </message>
    <message>
        <source>Change Time Attribute</source>
        <translation>修改时间属性</translation>
    </message>
    <message>
        <source>Chinese to Pinyin</source>
        <translation>汉字转拼音</translation>
    </message>
    <message>
        <source>Click to import template file</source>
        <translation>点击导入模板文件</translation>
    </message>
    <message>
        <source>Create dir</source>
        <translation>创建目录</translation>
    </message>
    <message>
        <source>Create name</source>
        <translation>创建名称</translation>
    </message>
    <message>
        <source>Create num</source>
        <comment>起始</comment>
        <translation>创建数量</translation>
    </message>
    <message>
        <source>Create time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Created successfully</source>
        <translation>创建成功</translation>
    </message>
    <message>
        <source>Created unsuccessfully</source>
        <translation>创建失败</translation>
    </message>
    <message>
        <source>Creation time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Current time</source>
        <translation>当前时间</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete by</source>
        <translation>删除方式</translation>
    </message>
    <message>
        <source>Delete content</source>
        <translation>删除内容</translation>
    </message>
    <message>
        <source>Delete specified characters</source>
        <translation>删除指定字符</translation>
    </message>
    <message>
        <source>Delete type</source>
        <translation>删除类型</translation>
    </message>
    <message>
        <source>Digital and letters</source>
        <translation>数字和字母</translation>
    </message>
    <message>
        <source>During the renaming process, please do not occupy the file in the folder, otherwise the naming will fail</source>
        <translation>重命名过程中，请勿占用文件夹中的文件，否则会命名失败</translation>
    </message>
    <message>
        <source>During the renaming process, please do not occupy the file, otherwise the naming will fail</source>
        <translation>重命名过程中，请勿占用文件，否则会命名失败</translation>
    </message>
    <message>
        <source>During the update process, please do not occupy the file, otherwise the update will fail</source>
        <translation>更新过程中，请勿占用文件，否则会更新失败</translation>
    </message>
    <message>
        <source>During the update process, please do not occupy the folder, otherwise the update will fail</source>
        <translation>更新过程中，请勿占用文件夹，否则会更新失败</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel表格</translation>
    </message>
    <message>
        <source>Execution status</source>
        <translation>执行状态</translation>
    </message>
    <message>
        <source>Export dir</source>
        <translation>导出目录</translation>
    </message>
    <message>
        <source>Export format</source>
        <translation>导出格式</translation>
    </message>
    <message>
        <source>Export name</source>
        <translation>导出名称</translation>
    </message>
    <message>
        <source>Extension name</source>
        <translation>扩展名</translation>
    </message>
    <message>
        <source>Extract content</source>
        <translation>提取内容</translation>
    </message>
    <message>
        <source>Extract file create time</source>
        <translation>提取文件创建时间</translation>
    </message>
    <message>
        <source>Extract file modification time</source>
        <translation>提取文件修改时间</translation>
    </message>
    <message>
        <source>Extract file path</source>
        <translation>提取文件路径</translation>
    </message>
    <message>
        <source>Extract folder create time</source>
        <translation>提取文件夹创建时间</translation>
    </message>
    <message>
        <source>Extract folder modification time</source>
        <translation>提取文件夹修改时间</translation>
    </message>
    <message>
        <source>Extract folder path</source>
        <translation>提取文件夹路径</translation>
    </message>
    <message>
        <source>Extracted successfully</source>
        <translation>提取成功</translation>
    </message>
    <message>
        <source>Extracted unsuccessfully</source>
        <translation>提取失败</translation>
    </message>
    <message>
        <source>Extraction stopped</source>
        <translation>提取已停止</translation>
    </message>
    <message>
        <source>Failed to modify %1 files!</source>
        <translation>修改失败%1个文件！</translation>
    </message>
    <message>
        <source>Failed to rename %1 files!</source>
        <translation>重命名失败%1个文件！</translation>
    </message>
    <message>
        <source>File create time</source>
        <translation>文件创建时间</translation>
    </message>
    <message>
        <source>File location</source>
        <translation>文件位置</translation>
    </message>
    <message>
        <source>File modification time</source>
        <translation>文件修改时间</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>File path</source>
        <translation>文件路径</translation>
    </message>
    <message>
        <source>File template</source>
        <translation>文件模板</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>First letter lowercase</source>
        <translation>首字母小写</translation>
    </message>
    <message>
        <source>First letter of word uppercase</source>
        <translation>单词首字母大写</translation>
    </message>
    <message>
        <source>First letter uppercase</source>
        <translation>首字母大写</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>Import file successful</source>
        <translation>导入文件成功</translation>
    </message>
    <message>
        <source>Include extension name</source>
        <translation>包含扩展名</translation>
    </message>
    <message>
        <source>Insert content</source>
        <translation>插入内容</translation>
    </message>
    <message>
        <source>Insert from</source>
        <translation>第</translation>
    </message>
    <message>
        <source>Modification time</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>Modify file successful</source>
        <translation>修改成功</translation>
    </message>
    <message>
        <source>New extension name</source>
        <translation>新扩展名</translation>
    </message>
    <message>
        <source>New file name</source>
        <translation>新文件名</translation>
    </message>
    <message>
        <source>No file information currently～</source>
        <translation>暂无文件信息～</translation>
    </message>
    <message>
        <source>No web address is set for this page</source>
        <translation>未设置此页面的网址</translation>
    </message>
    <message>
        <source>Number setting</source>
        <translation>编号设置</translation>
    </message>
    <message>
        <source>OfficeWeb</source>
        <translation>官网</translation>
    </message>
    <message>
        <source>OnLineKeFu</source>
        <translation>在线客服</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Original file name</source>
        <translation>原文件名</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF文档</translation>
    </message>
    <message>
        <source>PPT</source>
        <translation>PPT演示文稿</translation>
    </message>
    <message>
        <source>Please enter a new extension</source>
        <translation>请输入新的扩展名</translation>
    </message>
    <message>
        <source>Please enter a replacement</source>
        <translation>请输入替换内容</translation>
    </message>
    <message>
        <source>Please enter the content to be deleted</source>
        <translation>请输入要删除的内容</translation>
    </message>
    <message>
        <source>Please enter the inserted content</source>
        <translation>请输入插入内容</translation>
    </message>
    <message>
        <source>Please enter the name of export file</source>
        <translation>请输入导出文件名</translation>
    </message>
    <message>
        <source>Please enter the name of output file</source>
        <translation>请输入输出文件名</translation>
    </message>
    <message>
        <source>Please enter the new file name</source>
        <translation>请输入新文件名</translation>
    </message>
    <message>
        <source>Please enter the replacement content</source>
        <translation>请输入替换内容</translation>
    </message>
    <message>
        <source>Please enter the search content</source>
        <translation>请输入查找内容</translation>
    </message>
    <message>
        <source>Please enter the separator</source>
        <translation>请输入分隔符</translation>
    </message>
    <message>
        <source>Please select the dir of export file</source>
        <translation>请选择导出文件的保存目录</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Pure digital</source>
        <translation>纯数字</translation>
    </message>
    <message>
        <source>Pure letter</source>
        <translation>纯字母</translation>
    </message>
    <message>
        <source>Renaming file successful</source>
        <translation>重命名成功</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换为</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>分隔符</translation>
    </message>
    <message>
        <source>Simplified and Traditional switching</source>
        <translation>简繁转换</translation>
    </message>
    <message>
        <source>Simplified to Traditional</source>
        <translation>简体转繁体</translation>
    </message>
    <message>
        <source>Specify</source>
        <translation>指定内容</translation>
    </message>
    <message>
        <source>Specify location</source>
        <translation>指定位置</translation>
    </message>
    <message>
        <source>Start Generation</source>
        <translation>开始生成</translation>
    </message>
    <message>
        <source>Start extracting</source>
        <translation>开始提取</translation>
    </message>
    <message>
        <source>Start modifying</source>
        <translation>开始修改</translation>
    </message>
    <message>
        <source>Start renaming</source>
        <translation>开始重命名</translation>
    </message>
    <message>
        <source>Stopped: %1 of %2 entries done, the rest left as they were</source>
        <translation>已停止：共 %2 个，已完成 %1 个，其余保持原样</translation>
    </message>
    <message>
        <source>Stopped: the export file holds the first %1 of the %2 names</source>
        <translation>已停止：导出文件中已写入全部 %2 个名称中的前 %1 个</translation>
    </message>
    <message>
        <source>Succeed to modify %1 files!</source>
        <translation>成功修改%1个文件！</translation>
    </message>
    <message>
        <source>Succeed to rename %1 files!</source>
        <translation>成功重命名%1个文件！</translation>
    </message>
    <message>
        <source>Swap position by separator</source>
        <translation>按分隔符交换位置</translation>
    </message>
    <message>
        <source>TXT note</source>
        <translation>TXT文本</translation>
    </message>
    <message>
        <source>The file name cannot contain any of the following characters:</source>
        <translation>文件名不能包含下列任何字符：</translation>
    </message>
    <message>
        <source>The folder could not be opened: %1</source>
        <translation>无法打开文件夹：%1</translation>
    </message>
    <message>
        <source>The names are taken in the folder. Choose another name or folder and create again.</source>
        <translation>文件名已被占用，请更换名称或目录后再试。</translation>
    </message>
    <message>
        <source>The names are taken in the folder. Turn on solving name clashes automatically in the common settings, or choose another name or folder, and create again.</source>
        <translation>文件名已被占用，可在“通用设置”中开启
“自动解决重名冲突”，或更换名称、目录后再试。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Tolvane</source>
        <translation>Velmo批量重命名软件</translation>
    </message>
    <message>
        <source>Traditional to Simplified</source>
        <translation>繁体转简体</translation>
    </message>
    <message>
        <source>Use number only</source>
        <translation>仅使用编号</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Word文档</translation>
    </message>
    <message>
        <source>X</source>
        <comment>个</comment>
        <translation>个</translation>
    </message>
    <message>
        <source>X</source>
        <comment>第</comment>
        <translation>第</translation>
    </message>
    <message>
        <source>add files</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>add folders</source>
        <translation>添加文件夹</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>另有 %1 个</translation>
    </message>
    <message>
        <source>change table</source>
        <translation>更换表格</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>个字符</translation>
    </message>
    <message>
        <source>click to import excel file</source>
        <translation>点击导入Excel表格</translation>
    </message>
    <message>
        <source>create by import</source>
        <translation>导入创建</translation>
    </message>
    <message>
        <source>create file</source>
        <translation>创建文件</translation>
    </message>
    <message>
        <source>custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>custom create</source>
        <translation>自定义创建</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>digit</source>
        <translation>位数</translation>
    </message>
    <message>
        <source>docx</source>
        <translation>docx</translation>
    </message>
    <message>
        <source>end</source>
        <translation>结尾</translation>
    </message>
    <message>
        <source>extract file name</source>
        <translation>提取文件名</translation>
    </message>
    <message>
        <source>extract folder name</source>
        <translation>提取文件夹名</translation>
    </message>
    <message>
        <source>file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>file datetime attributes</source>
        <translation>文件时间属性</translation>
    </message>
    <message>
        <source>file name extraction</source>
        <translation>文件名提取</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>folder datetime attributes</source>
        <translation>文件夹时间属性</translation>
    </message>
    <message>
        <source>import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>import file name</source>
        <translation>导入文件</translation>
    </message>
    <message>
        <source>increment</source>
        <translation>增量</translation>
    </message>
    <message>
        <source>insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>letter</source>
        <translation>字母</translation>
    </message>
    <message>
        <source>new file</source>
        <translation>新建文件</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>number of characters</source>
        <translation>字符数</translation>
    </message>
    <message>
        <source>open directory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>random rule</source>
        <translation>随机规则</translation>
    </message>
    <message>
        <source>random string</source>
        <translation>随机字符</translation>
    </message>
    <message>
        <source>rename file</source>
        <translation>文件重命名</translation>
    </message>
    <message>
        <source>rename folder</source>
        <translation>文件夹重命名</translation>
    </message>
    <message>
        <source>replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>reset setting</source>
        <translation>重置设置</translation>
    </message>
    <message>
        <source>start</source>
        <translation>开头</translation>
    </message>
    <message>
        <source>start</source>
        <comment>起始</comment>
        <translation>起始</translation>
    </message>
    <message>
        <source>style</source>
        <translation>样式</translation>
    </message>
    <message>
        <source>th character</source>
        <translation>个字符</translation>
    </message>
    <message>
        <source>the first</source>
        <translation>开头</translation>
    </message>
    <message>
        <source>the last</source>
        <translation>末尾</translation>
    </message>
    <message>
        <source>time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>time type</source>
        <translation>时间类型</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>tipClose</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>tipMaximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>tipMinimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>tipRestore</source>
        <translation>向下还原</translation>
    </message>
    <message>
        <source>txt</source>
        <translation>txt</translation>
    </message>
    <message>
        <source>type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>workbench</source>
        <translation>工作台</translation>
    </message>
    <message>
        <source>xlsx</source>
        <translation>xlsx</translation>
    </message>
    <message>
        <source>yyyy.MM.dd HH:mm:ss</source>
        <translation>yyyy.MM.dd HH:mm:ss</translation>
    </message>
    <message>
        <source>个字符向右删除</source>
        <translation>个字符向右删除</translation>
    </message>
    <message>
        <source>个字符向左删除</source>
        <translation>个字符向左删除</translation>
    </message>
    <message>
        <source>保存方式</source>
        <translation>保存方式</translation>
    </message>
    <message>
        <source>修改创建目录</source>
        <translation>修改创建目录</translation>
    </message>
    <message>
        <source>修改输出目录</source>
        <translation>修改输出目录</translation>
    </message>
    <message>
        <source>勾选的内容将与文件名一并提取</source>
        <translation>勾选的内容将与文件名一并提取</translation>
    </message>
    <message>
        <source>另存至</source>
        <translation>另存至</translation>
    </message>
    <message>
        <source>对分割符前后内容进行对调，如：原文件名“A--B”，输入分割符为“--”，则新文件名变更为“B--A”</source>
        <translation>对分割符前后内容进行对调，如：原文件名“A--B”，输入分割符为“--”，则新文件名变更为“B--A”</translation>
    </message>
    <message>
        <source>按顺序重命名</source>
        <translation>按顺序重命名</translation>
    </message>
    <message>
        <source>更换</source>
        <translation>更换</translation>
    </message>
    <message>
        <source>未导入模板，生成的文件内容将为空</source>
        <translation>未导入模板，生成的文件内容将为空</translation>
    </message>
    <message>
        <source>查看顺序重命名表格填写示例</source>
        <translation>查看顺序重命名表格填写示例</translation>
    </message>
    <message>
        <source>点击添加 / 拖拽文件到此区域</source>
        <translation>点击添加 / 拖拽文件到此区域</translation>
    </message>
    <message>
        <source>点击添加 / 拖拽文件夹到此区域</source>
        <translation>点击添加 / 拖拽文件夹到此区域</translation>
    </message>
    <message>
        <source>版本：v5.0.5</source>
        <translation>版本：v5.0.5</translation>
    </message>
    <message>
        <source>移动至</source>
        <translation>移动至</translation>
    </message>
    <message>
        <source>自动匹配重命名</source>
        <translation>自动匹配重命名</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>覆盖原文件</source>
        <translation>覆盖原文件</translation>
    </message>
    <message>
        <source>重命名方式</source>
        <translation>重命名方式</translation>
    </message>
</context>
<context>
    <name>CLaterStart</name>
    <message>
        <source>The running program did not take this request. Please try again.</source>
        <translation>正在运行的程序未能接收本次请求，请稍后重试。</translation>
    </message>
    <message>
        <source>The running program refused %1 of the %2 requests of this start; its window says which and why.</source>
        <translation>正在运行的程序拒绝了本次启动的 %2 个请求中的 %1 个，其窗口列出了被拒绝的项目及原因。</translation>
    </message>
    <message numerus="yes">
        <location filename="../shell/CLaterStart.cpp" line="52"/>
        <source>The names of the %n path(s) of this start cannot be read as text; nothing was handed over.</source>
        <translation>
            <numerusform>本次启动的 %n 个路径的名称无法读取为文本，未交给正在运行的程序。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CQFileNameEdit</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>扩展名</translation>
    </message>
</context>
<context>
    <name>CQFileTableItemDelegate</name>
    <message>
        <source>Modify succeeded</source>
        <translation>修改成功</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Rename succeeded</source>
        <translation>重命名成功</translation>
    </message>
</context>
<context>
    <name>CQFileTimeEdit</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>yyyy/MM/dd HH:mm:ss</source>
        <translation>yyyy/MM/dd HH:mm:ss</translation>
    </message>
</context>
<context>
    <name>CommandLineInfo</name>
    <message>
        <source>Exit status:</source>
        <translation>退出状态：</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Starts the batch renamer. Each PATH, a file or a folder (or a file: address), is added
to the list of the current task. When the program is already running, the paths go to
its window and this start ends at once.</source>
        <translation>启动批量重命名程序。每个路径（文件或文件夹，也可以是 file: 地址）都会添加到当前任务的列表中。
程序已在运行时，这些路径交给它的窗口，本次启动随即结束。</translation>
    </message>
    <message>
        <source>Usage: velmo [PATH]...
       velmo -h | --help | --version</source>
        <translation>用法：velmo [路径]...
      velmo -h | --help | --version</translation>
    </message>
    <message>
        <source>nothing was handed over: the running program did not answer in time, or was too busy</source>
        <translation>未交出任何内容：正在运行的程序未及时应答，或过于繁忙</translation>
    </message>
    <message>
        <source>show the version and end</source>
        <translation>显示版本号并结束</translation>
    </message>
    <message>
        <source>show this help and end</source>
        <translation>显示本帮助并结束</translation>
    </message>
    <message>
        <source>the program was already running and took everything this start handed over</source>
        <translation>程序已在运行，并接收了本次启动交给它的全部内容</translation>
    </message>
    <message>
        <source>the running program refused some or all of what this start handed over: a path where nothing is, an unknown option, or more than it keeps waiting</source>
        <translation>正在运行的程序拒绝了本次启动交给它的部分或全部内容：不存在的路径、未知的选项，或超出其等待上限的请求</translation>
    </message>
    <message>
        <source>this start was the program itself, and its window was closed</source>
        <translation>本次启动即程序本身，其窗口已关闭</translation>
    </message>
</context>
<context>
    <name>FileCreator</name>
    <message>
        <source>Created successfully</source>
        <translation>创建成功</translation>
    </message>
    <message>
        <source>Created unsuccessfully</source>
        <translation>创建失败</translation>
    </message>
</context>
<context>
    <name>FileInfoOperator</name>
    <message>
        <source>A new name beginning with a dot would hide the entry</source>
        <translation>新名称以点开头会隐藏文件</translation>
    </message>
    <message>
        <source>Access is denied</source>
        <translation>拒绝访问</translation>
    </message>
    <message>
        <source>Another entry is now at this path; left untouched</source>
        <translation>已被其他文件替换，未做处理</translation>
    </message>
    <message>
        <source>Another program took each free numbered name just before it could be given; left as it was</source>
        <translation>每个空闲的编号名称都在即将使用前被其他程序占用，已保持原样</translation>
    </message>
    <message>
        <source>Changed since the run; left untouched</source>
        <translation>运行后已被修改，未做处理</translation>
    </message>
    <message>
        <source>Extraction successfully; characters that cannot be written as they are, such as line breaks, are written as symbols</source>
        <translation>提取成功；无法原样写入的字符（如换行）已以符号写入</translation>
    </message>
    <message>
        <source>Moved into %1</source>
        <translation>已移动至 %1</translation>
    </message>
    <message>
        <source>Saved as copies into %1</source>
        <translation>已另存至 %1</translation>
    </message>
    <message>
        <source>The disk&apos;s device number changed and its identity cannot be read, so nothing proves it is the disk of the run; left untouched, the undo can be tried again</source>
        <translation>磁盘设备号已变且读不到磁盘标识，无法证明仍是运行时的磁盘，未做处理，可再次撤销</translation>
    </message>
    <message>
        <source>This disk does not keep entry numbers and the file&apos;s size or last write time is no longer what the run left, so nothing proves it is that file; left untouched, the undo can be tried again</source>
        <translation>此磁盘不保留文件编号，且文件大小或修改时间已与运行后不同，无法证明是原文件，未做处理，可再次撤销</translation>
    </message>
    <message>
        <source>Created unsuccessfully</source>
        <translation>创建失败</translation>
    </message>
    <message>
        <source>Creation time cannot be changed</source>
        <translation>无法修改创建时间</translation>
    </message>
    <message>
        <source>Extraction successfully</source>
        <translation>提取成功</translation>
    </message>
    <message>
        <source>Extraction unsuccessfully</source>
        <translation>提取失败</translation>
    </message>
    <message>
        <source>File already exist</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>File doesn&apos;t exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>File is occupied</source>
        <translation>文件被占用</translation>
    </message>
    <message>
        <source>File name is not UTF-8 encoded; left untouched</source>
        <translation>文件名不是 UTF-8 编码，未做处理</translation>
    </message>
    <message>
        <source>File path is too long</source>
        <translation>文件路径过长</translation>
    </message>
    <message>
        <source>Folder holds entries the copy did not make; they were kept</source>
        <translation>含非本次复制的内容，已保留</translation>
    </message>
    <message>
        <source>Incorrect file name</source>
        <translation>文件名不正确</translation>
    </message>
    <message>
        <source>Name is too long</source>
        <translation>名称过长</translation>
    </message>
    <message>
        <source>Name unchanged; left as it was</source>
        <translation>名称未变，保持原名</translation>
    </message>
    <message>
        <source>Names inside the folder clash in the target (case or encoding)</source>
        <translation>文件夹内名称冲突（大小写或编码）</translation>
    </message>
    <message>
        <source>Not matched; name kept</source>
        <translation>未匹配，保持原名</translation>
    </message>
    <message>
        <source>Target folder lies inside the source folder</source>
        <translation>目标文件夹位于源文件夹之内</translation>
    </message>
    <message>
        <source>The file system does not let this folder be renamed or moved here</source>
        <translation>文件系统不允许在此处重命名或移动该文件夹</translation>
    </message>
    <message>
        <source>The folder %1 is another user&apos;s or a link; nothing was put into it</source>
        <translation>文件夹 %1 属于其他用户或是链接，未放入任何文件</translation>
    </message>
    <message>
        <source>The folder %1 is not the one the entry left; nothing was put into it, the undo can be tried again</source>
        <translation>文件夹 %1 不是该项原来所在的文件夹，未放入任何文件，可再次撤销</translation>
    </message>
    <message>
        <source>This disk cannot prove that the folder %1 is the one the entry left; nothing was put into it, the undo can be tried again</source>
        <translation>此磁盘无法证明文件夹 %1 就是该项原来所在的文件夹，未放入任何文件，可再次撤销</translation>
    </message>
    <message>
        <source>The folder %1 the entry left is gone, and the folder that held it is not there as it was to make it again in; nothing was put anywhere, the undo can be tried again</source>
        <translation>该项原来所在的文件夹 %1 已不存在，其上级文件夹也已不是原来的文件夹，无法在其中重建，未放入任何位置，可再次撤销</translation>
    </message>
    <message>
        <source>The folder was moved or replaced after it was checked; nothing was put into it</source>
        <translation>文件夹在检查后被移走或替换，未放入任何内容</translation>
    </message>
    <message>
        <source>Done, but its folder was moved or replaced after it was checked; it is no longer at this path</source>
        <translation>已完成，但其所在文件夹在检查后被移走或替换，已不在此路径</translation>
    </message>
    <message>
        <source>Copied, but the output folder was moved or replaced after it was checked; the copy is no longer in %1</source>
        <translation>已复制，但输出文件夹在检查后被移走或替换，副本已不在 %1</translation>
    </message>
    <message>
        <source>The folder holding the copy was moved or replaced after it was checked; nothing more of the copy was removed</source>
        <translation>副本所在的文件夹在检查后被移走或替换，副本的其余内容均未删除</translation>
    </message>
    <message>
        <source>The new name cannot be an extension alone</source>
        <translation>新文件名不能只有扩展名</translation>
    </message>
    <message>
        <source>The target was replaced by another file while being written; both were kept</source>
        <translation>写入期间目标已被其他文件替换，两者均已保留</translation>
    </message>
    <message>
        <source>The source changed while it was moved and another file took its name; it is kept in the same folder, named as before with ~velmo-moved- and a random ending</source>
        <translation>移动期间源文件有变动，且其名称已被其他文件占用；它保留在原文件夹中，名为原名后加 ~velmo-moved- 及随机字符</translation>
    </message>
    <message>
        <source>Left untouched, but another file took its name meanwhile; it is kept in the same folder, named as before with ~velmo-undo- and a random ending</source>
        <translation>未做处理，但其名称期间已被其他文件占用；它保留在原文件夹中，名为原名后加 ~velmo-undo- 及随机字符</translation>
    </message>
    <message>
        <source>Left untouched, but it could not be put back under its name; it is kept in the same folder, named as before with ~velmo-undo- and a random ending</source>
        <translation>未做处理，但无法放回原名称下；它保留在原文件夹中，名为原名后加 ~velmo-undo- 及随机字符</translation>
    </message>
    <message>
        <source>The source changed while it was moved and could not be put back under its name; it is kept in the same folder, named as before with ~velmo-moved- and a random ending</source>
        <translation>移动期间源文件有变动，且无法放回原名称下；它保留在原文件夹中，名为原名后加 ~velmo-moved- 及随机字符</translation>
    </message>
    <message>
        <source>Undone, but the output folder was filled by another while it was being removed and another took its name; it is kept beside it, named as before with ~velmo-made- and a random ending</source>
        <translation>已撤销，但输出文件夹在删除期间被他人放入了内容，且其名称已被占用；它保留在原处，名为原名后加 ~velmo-made- 及随机字符</translation>
    </message>
    <message>
        <source>Unknow error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>Not enough space on the disk</source>
        <translation>磁盘空间不足</translation>
    </message>
    <message>
        <source>The device failed to read or write</source>
        <translation>设备读写出错</translation>
    </message>
    <message>
        <source>The file system does not support this operation</source>
        <translation>文件系统不支持此操作</translation>
    </message>
    <message>
        <source>Too many links</source>
        <translation>链接过多</translation>
    </message>
    <message>
        <source>File is too large for the target</source>
        <translation>文件过大，目标位置无法存放</translation>
    </message>
    <message>
        <source>Not enough system resources</source>
        <translation>系统资源不足</translation>
    </message>
    <message>
        <source>The network file system cannot be reached</source>
        <translation>无法访问网络文件系统</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>不允许的操作</translation>
    </message>
    <message>
        <source>File is a program being run</source>
        <translation>文件是正在运行的程序</translation>
    </message>
    <message>
        <source>The media is write protected</source>
        <translation>介质受写入保护</translation>
    </message>
    <message>
        <source>The folder is not empty</source>
        <translation>文件夹不是空的</translation>
    </message>
    <message>
        <source>The file changed while it was being moved or copied; it was left as it was</source>
        <translation>文件在移动或复制过程中被改动，已保持原样</translation>
    </message>
    <message>
        <source>The link was rewritten while it was being copied</source>
        <translation>链接在复制过程中被改写</translation>
    </message>
    <message>
        <source>Not a regular file; left untouched</source>
        <translation>不是普通文件，未做改动</translation>
    </message>
    <message>
        <source>System error %1 (%2)</source>
        <translation>系统错误 %1（%2）</translation>
    </message>
</context>
<context>
    <name>FileManagerEntries</name>
    <message>
        <source>Change file times</source>
        <translation>修改文件时间</translation>
    </message>
    <message>
        <source>Change folder times</source>
        <translation>修改文件夹时间</translation>
    </message>
    <message>
        <source>Common settings</source>
        <translation>通用设置</translation>
    </message>
    <message>
        <source>Extract file names</source>
        <translation>提取文件名</translation>
    </message>
    <message>
        <source>Extract folder names</source>
        <translation>提取文件夹名</translation>
    </message>
    <message>
        <source>Rename files</source>
        <translation>文件重命名</translation>
    </message>
    <message>
        <source>Rename folders</source>
        <translation>文件夹重命名</translation>
    </message>
    <message>
        <source>Velmo: %1</source>
        <translation>Velmo：%1</translation>
    </message>
</context>
<context>
    <name>mainwindowpart2</name>
    <message>
        <source>The file name cannot contain any of the following characters:</source>
        <translation>文件名不能包含下列任何字符：</translation>
    </message>
</context>
</TS>
