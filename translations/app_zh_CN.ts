<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of the main window, its form, the workers and the application shell.
     One <context> per class, contexts sorted by name, messages sorted by source. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CFramelessWindow</name>
    <message>
        <source>0</source>
        <translation>0</translation>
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
        <source>Execution status</source>
        <translation>执行状态</translation>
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
        <source>File location</source>
        <translation>文件位置</translation>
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
        <source>Modification time</source>
        <translation>修改时间</translation>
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
        <source>Start renaming</source>
        <translation>开始重命名</translation>
    </message>
    <message>
        <source>Tolvane</source>
        <translation>Velmo批量重命名软件</translation>
    </message>
    <message>
        <source>Velmo文件批量重命名</source>
        <translation>Velmo文件批量重命名</translation>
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
        <source>create file</source>
        <translation>创建文件</translation>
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
        <source>folder datetime attributes</source>
        <translation>文件夹时间属性</translation>
    </message>
    <message>
        <source>open directory</source>
        <translation>打开目录</translation>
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
        <source>undo</source>
        <translation>撤销</translation>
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
        <source>Access is denied</source>
        <translation>拒绝访问</translation>
    </message>
    <message>
        <source>Another entry is now at this path; left untouched</source>
        <translation>该位置已是其他文件，未做处理</translation>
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
        <translation>文件夹中有非本次复制的内容，已保留</translation>
    </message>
    <message>
        <source>Incorrect file name</source>
        <translation>文件名不正确</translation>
    </message>
    <message>
        <source>Names inside the folder clash in the target (case or encoding)</source>
        <translation>文件夹内有名称在目标位置重复（仅大小写或编码不同）</translation>
    </message>
    <message>
        <source>Target folder lies inside the source folder</source>
        <translation>目标文件夹位于源文件夹之内</translation>
    </message>
    <message>
        <source>Unknow error</source>
        <translation>未知错误</translation>
    </message>
</context>
</TS>
