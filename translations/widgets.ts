<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of the widget toolkit: dialogs, toasts, progress, small widgets.
     One <context> per class, contexts sorted by name, messages sorted by source. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CQDlgDiskCheck</name>
    <message>
        <source>CQDlgDiskCheck</source>
        <translation>磁盘检查</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>更换到推荐目录</source>
        <translation>更换到推荐目录</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>磁盘空间不足</translation>
    </message>
    <message>
        <source>输出目录剩余空间不足，继续处理可能导致部分任务失败，推荐导出至D:\Velmo批量重命名软件</source>
        <translation>输出目录剩余空间不足，继续处理可能导致部分任务失败，推荐导出至D:\Velmo批量重命名软件</translation>
    </message>
</context>
<context>
    <name>CQToastClass</name>
    <message>
        <source>CQMyToast</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>CQWidgetShadow</name>
    <message>
        <source>CQWidgetShadow</source>
        <translation>遮罩</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>%p%</source>
        <translation>%p%</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>进度</translation>
    </message>
</context>
</TS>
