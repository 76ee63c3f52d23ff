<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BarcodePainter</name>
    <message>
        <source>%1 个标签的内容做不成条码或条码放不进条码框，这些标签不带条码；第一个是第 %2 个标签。</source>
        <translation>%1 labels hold text that cannot be made into a barcode, or whose barcode does not fit its box; they are printed without one. The first is label %2.</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>关于 Etikor</source>
        <translation>About Etikor</translation>
    </message>
    <message>
        <source>Etikor，版本 %1</source>
        <translation>Etikor, version %1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CAppearance</name>
    <message>
        <source>蓝色样式(&amp;B)</source>
        <translation>&amp;Blue</translation>
    </message>
    <message>
        <source>黑色样式(&amp;L)</source>
        <translation>B&amp;lack</translation>
    </message>
    <message>
        <source>银色样式(&amp;S)</source>
        <translation>&amp;Silver</translation>
    </message>
    <message>
        <source>水绿色样式(&amp;A)</source>
        <translation>&amp;Aqua</translation>
    </message>
</context>
<context>
    <name>CBarcodeDlg</name>
    <message>
        <source>条码位置（毫米）</source>
        <translation>Barcode position (mm)</translation>
    </message>
    <message>
        <source>条码内容</source>
        <translation>Barcode content</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>种类</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>QR 码</source>
        <translation>QR Code</translation>
    </message>
    <message>
        <source>内容来源</source>
        <translation>Made from</translation>
    </message>
    <message>
        <source>整个标签</source>
        <translation>Whole label</translation>
    </message>
    <message>
        <source>第一行</source>
        <translation>First line</translation>
    </message>
    <message>
        <source>最后一行</source>
        <translation>Last line</translation>
    </message>
    <message>
        <source>QR 纠错级别</source>
        <translation>QR error correction</translation>
    </message>
    <message>
        <source>显示条码下方的数字</source>
        <translation>Show the digits under the barcode</translation>
    </message>
    <message>
        <source>标签内容无法用所选种类表示（例如 EAN 中有字母），或条码在此位置放不下时，该标签不印条码。宽=0 时不显示条码。</source>
        <translation>A label whose text the chosen kind cannot carry (letters in an EAN, for example), or whose barcode does not fit here, is printed without a barcode. Width 0 shows no barcode.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>条码设置</source>
        <translation>Barcode Settings</translation>
    </message>
    <message>
        <source>L（7%）</source>
        <translation>L (7%)</translation>
    </message>
    <message>
        <source>M（15%）</source>
        <translation>M (15%)</translation>
    </message>
    <message>
        <source>Q（25%）</source>
        <translation>Q (25%)</translation>
    </message>
    <message>
        <source>H（30%）</source>
        <translation>H (30%)</translation>
    </message>
</context>
<context>
    <name>CCalibrationDlg</name>
    <message>
        <source> 毫米</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>打印机</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>水平偏移</source>
        <translation>Horizontal offset</translation>
    </message>
    <message>
        <source>垂直偏移</source>
        <translation>Vertical offset</translation>
    </message>
    <message>
        <source>水平比例</source>
        <translation>Horizontal scale</translation>
    </message>
    <message>
        <source>垂直比例</source>
        <translation>Vertical scale</translation>
    </message>
    <message>
        <source>打印校准页，用尺子量出十字的位置和间距，按页上的说明填入修正值。偏移向右、向下为正。只用于打印和打印预览；导出的 PDF 和 PNG 不受影响。</source>
        <translation>Print the calibration page, measure where the crosses are and how far apart with a ruler, and enter the corrections as the page explains. Offsets to the right and down are positive. They apply to printing and the print preview only; exported PDF and PNG files are not affected.</translation>
    </message>
    <message>
        <source>打印校准页</source>
        <translation>Print Calibration Page</translation>
    </message>
    <message>
        <source>预览校准页</source>
        <translation>Preview Calibration Page</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>（没有可用的打印机）</source>
        <translation>(no printer available)</translation>
    </message>
    <message>
        <source>无法把校准值保存到“%1”。新的值在本次运行中有效，但下次启动时不会保留。</source>
        <translation>The calibration could not be saved to &quot;%1&quot;. The new values hold for this run but will be gone at the next start.</translation>
    </message>
    <message>
        <source>打印机校准</source>
        <translation>Printer Calibration</translation>
    </message>
    <message>
        <source>单色点阵</source>
        <translation>One bit per dot</translation>
    </message>
    <message>
        <source>驱动程序</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>驱动程序：由打印系统的驱动程序打印。ZPL、TSPL：标签以打印机的指令语言写出，原样发送给打印机（原始队列或 socket:// 地址）。</source>
        <translation>Driver: printed through the print system&apos;s driver. ZPL, TSPL: the labels are written in the printer&apos;s command language and sent to it unchanged (a raw queue or a socket:// address).</translation>
    </message>
    <message>
        <source>%1 dpi</source>
        <translation>%1 dpi</translation>
    </message>
    <message>
        <source>每个点只画黑或白，如热敏打印头打出的那样。</source>
        <translation>Paint every dot black or white, as a thermal print head prints it.</translation>
    </message>
    <message>
        <source>打印机语言</source>
        <translation>Printer language</translation>
    </message>
    <message>
        <source>打印机分辨率</source>
        <translation>Printer resolution</translation>
    </message>
</context>
<context>
    <name>CCustomizeDlg</name>
    <message>
        <source>自定义</source>
        <translation>Customize</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbars</translation>
    </message>
    <message>
        <source>全部重置</source>
        <translation>Reset All</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>Status Bar</translation>
    </message>
</context>
<context>
    <name>CDocumentTabs</name>
    <message>
        <source>打开的文档</source>
        <translation>Open documents</translation>
    </message>
</context>
<context>
    <name>CEtikorView</name>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>剪切(&amp;T)	Ctrl+X</source>
        <translation>Cu&amp;t	Ctrl+X</translation>
    </message>
    <message>
        <source>复制(&amp;C)	Ctrl+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)	Ctrl+V</source>
        <translation>&amp;Paste	Ctrl+V</translation>
    </message>
    <message>
        <source>第 %1 / %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>标签内容位置的宽或高为 0，标签内容不会显示。请在“设置 &gt; 纸张与标签设置”的“标签内容位置”中设置。</source>
        <translation>The label text area has no width or height, so the labels show no text. Set it under &quot;Label text position&quot; in Settings &gt; Paper and Label Settings.</translation>
    </message>
</context>
<context>
    <name>CHelpDlg</name>
    <message>
        <source>第一步，创建标签文件<byte value="xd"/>
标签文件中的每个标签用一个英文的逗号隔开，每行的个数不限。<byte value="xd"/>
由于标签文件是用于计数的基础，就算不打印也必须要存在。如下所示：<byte value="xd"/>
商品类实例：<byte value="xd"/>
苹果 15元 / 斤, 草莓 10元 / 斤<byte value="xd"/>
南瓜 3元 / 斤<byte value="xd"/>
<byte value="xd"/>
物料编号实例：<byte value="xd"/>
ETK - PINKE - 1150, ETK - RED - 1150<byte value="xd"/>
<byte value="xd"/>
第二步，设置标签的其他属性<byte value="xd"/>
点击菜单，设置-&gt;纸张与标签设置。设置纸张的宽与高，标签的宽与高，标签之间的间隔；<byte value="xd"/>
设置logo文件，以及显示的区域，logo将被缩放到指定区域中，必须与原始图片尺寸保持比列一致。<byte value="xd"/>
设置标题文本，以及标题显示的区域，如果宽度超出一行的宽，这些文本将换行。<byte value="xd"/>
设置标签内容的显示区域，同样宽度超出一行的宽，这些文本将换行。<byte value="xd"/>
<byte value="xd"/>
第三步，加载标签文件<byte value="xd"/>
点击菜单，文件-&gt;导入标签内容。注意，每导入一次，里面的标签将添加到后面，便于添加不同的标签内容到一个界面。<byte value="xd"/>
<byte value="xd"/>
打开与导入<byte value="xd"/>
文件-&gt;打开：把标签文件作为一个新文档打开。文件-&gt;导入标签内容：把标签追加到当前文档的末尾。<byte value="xd"/>
<byte value="xd"/>
两行的标签<byte value="xd"/>
用英文双引号把标签括起来，在引号里换行，例如：<byte value="xd"/>
&quot;苹果<byte value="xd"/>
15元 / 斤&quot;, 草莓<byte value="xd"/>
<byte value="xd"/>
打印<byte value="xd"/>
文件-&gt;打印预览：先看每一页；文件-&gt;打印：选择打印机和页码。<byte value="xd"/>
打印对话框的“标签”页和预览窗口上方可设置“从第 N 个标签开始”（用过一部分的标签纸）和“每个标签份数”。<byte value="xd"/>
标签印偏或大小不对时，用文件-&gt;打印机校准修正。<byte value="xd"/>
<byte value="xd"/>
条码<byte value="xd"/>
设置-&gt;条码设置：条码的种类、位置，以及用整个标签、第一行还是最后一行生成条码。<byte value="xd"/>
</source>
        <translation>Step 1: create a label file<byte value="xd"/>
Separate the labels in a label file with commas (the ASCII comma); a line may hold any number of them.<byte value="xd"/>
The label file is what the labels are counted from, so it must exist even before anything is printed. For example:<byte value="xd"/>
Goods:<byte value="xd"/>
Apples 15 yuan / jin, Strawberries 10 yuan / jin<byte value="xd"/>
Pumpkins 3 yuan / jin<byte value="xd"/>
<byte value="xd"/>
Material numbers:<byte value="xd"/>
ETK - PINKE - 1150, ETK - RED - 1150<byte value="xd"/>
<byte value="xd"/>
Step 2: set up the rest of the label<byte value="xd"/>
Choose Settings-&gt;Paper and Label Settings. Set the paper&apos;s width and height, the label&apos;s width and height, and the gaps between labels;<byte value="xd"/>
set the logo file and its area: the logo is scaled into that area, which must keep the proportions of the original picture.<byte value="xd"/>
Set the title text and its area; text wider than the area wraps onto the next line.<byte value="xd"/>
Set the area of the label text; here too, text wider than the area wraps.<byte value="xd"/>
<byte value="xd"/>
Step 3: load the label file<byte value="xd"/>
Choose File-&gt;Import Labels. Each import adds its labels after those already there, so labels from several files can be put together in one window.<byte value="xd"/>
<byte value="xd"/>
Open and import<byte value="xd"/>
File-&gt;Open: opens a label file as a new document. File-&gt;Import Labels: adds its labels to the end of the current document.<byte value="xd"/>
<byte value="xd"/>
Labels of two lines<byte value="xd"/>
Put the label in ASCII double quotes and break the line inside the quotes, for example:<byte value="xd"/>
&quot;Apples<byte value="xd"/>
15 yuan / jin&quot;, Strawberries<byte value="xd"/>
<byte value="xd"/>
Printing<byte value="xd"/>
File-&gt;Print Preview: look at every page first; File-&gt;Print: choose the printer and the pages.<byte value="xd"/>
The Labels tab of the print dialog and the top of the preview window set &quot;Start at label N&quot; (for a partly used sheet) and &quot;Copies of each label&quot;.<byte value="xd"/>
When labels print off their place or at the wrong size, correct them with File-&gt;Printer Calibration.<byte value="xd"/>
<byte value="xd"/>
Barcodes<byte value="xd"/>
Settings-&gt;Barcode Settings: the barcode&apos;s kind and place, and whether it is made from the whole label, its first line or its last line.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CImportProgress</name>
    <message>
        <source>取消导入</source>
        <translation>Cancel Import</translation>
    </message>
    <message>
        <source>正在导入 %p%</source>
        <translation>Importing %p%</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>所有文件(*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Etikor files(*.etk)</source>
        <translation>Etikor files (*.etk)</translation>
    </message>
    <message>
        <source>All files(*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>无法把设置保存到“%1”。新的设置在本次运行中有效，但下次启动时不会保留。</source>
        <translation>The settings could not be saved to &quot;%1&quot;. The new settings hold for this run but will be gone at the next start.</translation>
    </message>
    <message>
        <source>打开数据表</source>
        <translation>Open Table</translation>
    </message>
    <message>
        <source>数据表(*.csv *.tsv *.txt)</source>
        <translation>Tables(*.csv *.tsv *.txt)</translation>
    </message>
    <message>
        <source>数据表的标签来自它的行，不能导入标签内容。请用“文件 &gt; 打开”把标签文件作为新文档打开。</source>
        <translation>A table&apos;s labels come from its rows: labels cannot be imported into it. Open the label file as a new document with “File &gt; Open”.</translation>
    </message>
</context>
<context>
    <name>CMainStatusBar</name>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
</context>
<context>
    <name>CMenuBuilder</name>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>CPrintController</name>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在打印“%1”：第 %2 / %3 张</source>
        <translation>Printing &quot;%1&quot;: sheet %2 of %3</translation>
    </message>
    <message>
        <source>打印预览 - %1</source>
        <translation>Print Preview - %1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>打印预览 - 打印机校准 - %1</source>
        <translation>Print Preview - Printer Calibration - %1</translation>
    </message>
    <message>
        <source>打印设置</source>
        <translation>Print Setup</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>打印机校准 - %1</source>
        <translation>Printer Calibration - %1</translation>
    </message>
    <message>
        <source>打印机“%1”设为以 ZPL 或 TSPL 打印，校准页只能经驱动程序打印。请先把它的打印机语言设为“驱动程序”。</source>
        <translation>The printer &quot;%1&quot; is set to print in ZPL or TSPL; the calibration page prints only through a driver. Set its printer language to &quot;Driver&quot; first.</translation>
    </message>
</context>
<context>
    <name>CPrintPreviewDlg</name>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>First Page</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>第 </source>
        <translation>Page </translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Last Page</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>适合宽度</source>
        <translation>Fit Width</translation>
    </message>
    <message>
        <source>适合整页</source>
        <translation>Fit Page</translation>
    </message>
    <message>
        <source>单页</source>
        <translation>One Page</translation>
    </message>
    <message>
        <source>双页</source>
        <translation>Two Pages</translation>
    </message>
    <message>
        <source>全部页面</source>
        <translation>All Pages</translation>
    </message>
    <message>
        <source>有标签超出打印机“%1”的可打印区域，超出的部分打印不出来（预览中以红框标出）。请在“设置 &gt; 纸张与标签设置”中调整偏移或标签尺寸。</source>
        <translation>Some labels reach beyond the printable area of the printer &quot;%1&quot;; what lies outside it will not print (marked in red in the preview). Adjust the offsets or the label size in Settings &gt; Paper and Label Settings.</translation>
    </message>
    <message>
        <source> / %1 页</source>
        <translation> of %1</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CRecentFileList</name>
    <message>
        <source>最近的文件</source>
        <translation>Recent Files</translation>
    </message>
</context>
<context>
    <name>CRecordsOpenDlg</name>
    <message>
        <source>自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>逗号</source>
        <translation>Comma</translation>
    </message>
    <message>
        <source>分号</source>
        <translation>Semicolon</translation>
    </message>
    <message>
        <source>制表符</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>GBK（代码页 936）</source>
        <translation>GBK (code page 936)</translation>
    </message>
    <message>
        <source>打开数据表</source>
        <translation>Open Table</translation>
    </message>
    <message>
        <source>首行是列名(&amp;H)</source>
        <translation>First row names the columns(&amp;H)</translation>
    </message>
    <message>
        <source>每条记录印几个标签；“无”时每条一个</source>
        <translation>How many labels each record prints; with “None”, one each</translation>
    </message>
    <message>
        <source>空：每个单元格一行。例如 ${品名} ${规格}，换行后 ¥${单价:%.2f}/${单位}</source>
        <translation>Empty: each cell on a line. For example ${品名} ${规格}, then on a new line ¥${单价:%.2f}/${单位}</translation>
    </message>
    <message>
        <source>空：用版式的标题</source>
        <translation>Empty: the layout’s title</translation>
    </message>
    <message>
        <source>空：按条码设置取标签内容，例如 ${条码}</source>
        <translation>Empty: from the label text as the barcode settings say; for example ${条码}</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>分隔符(&amp;S)：</source>
        <translation>&amp;Separator:</translation>
    </message>
    <message>
        <source>编码(&amp;E)：</source>
        <translation>&amp;Encoding:</translation>
    </message>
    <message>
        <source>份数列(&amp;Q)：</source>
        <translation>&amp;Quantity column:</translation>
    </message>
    <message>
        <source>标签内容模板(&amp;T)：</source>
        <translation>Label &amp;text template:</translation>
    </message>
    <message>
        <source>标题模板(&amp;I)：</source>
        <translation>T&amp;itle template:</translation>
    </message>
    <message>
        <source>条码模板(&amp;B)：</source>
        <translation>&amp;Barcode template:</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>文件开头 %1 KiB 中有 %2 条记录，%3 列</source>
        <translation>In the file’s first %1 KiB: %2 records, %3 columns</translation>
    </message>
    <message>
        <source>%1 条记录，%2 列</source>
        <translation>%1 records, %2 columns</translation>
    </message>
    <message>
        <source>分隔符：%1</source>
        <translation>separator: %1</translation>
    </message>
    <message>
        <source>编码：%1</source>
        <translation>encoding: %1</translation>
    </message>
    <message>
        <source>%1 行单元格比第一行少</source>
        <translation>%1 rows with fewer cells than the first</translation>
    </message>
    <message>
        <source>%1 行单元格比第一行多</source>
        <translation>%1 rows with more cells than the first</translation>
    </message>
    <message>
        <source>跳过 %1 个空行</source>
        <translation>%1 empty rows skipped</translation>
    </message>
    <message>
        <source>%1 行含空字符</source>
        <translation>%1 rows with NUL characters</translation>
    </message>
    <message>
        <source>%1 个单元格过长，已留空</source>
        <translation>%1 cells too long, left empty</translation>
    </message>
    <message>
        <source>%1 处引号未闭合</source>
        <translation>%1 unclosed quotes</translation>
    </message>
    <message>
        <source>上表只列出前 %1 条</source>
        <translation>the table above lists the first %1</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <source>标签内容模板</source>
        <translation>Label text template</translation>
    </message>
    <message>
        <source>标题模板</source>
        <translation>Title template</translation>
    </message>
    <message>
        <source>条码模板</source>
        <translation>Barcode template</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>无法保存读取数据表的选择；下次仍用原来的选择。</source>
        <translation>The choices for reading tables could not be saved; next time the earlier ones are offered.</translation>
    </message>
</context>
<context>
    <name>CSettingDlg</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>纸张尺寸（毫米）及字体</source>
        <translation>Paper size (mm) and font</translation>
    </message>
    <message>
        <source>标签内容（毫米）</source>
        <translation>Label contents (mm)</translation>
    </message>
    <message>
        <source>纸张宽</source>
        <translation>Paper width</translation>
    </message>
    <message>
        <source>纸张高</source>
        <translation>Paper height</translation>
    </message>
    <message>
        <source>纸张水平偏移距离</source>
        <translation>Paper horizontal offset</translation>
    </message>
    <message>
        <source>纸张垂直偏移距离</source>
        <translation>Paper vertical offset</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>标签宽</source>
        <translation>Label width</translation>
    </message>
    <message>
        <source>标签高</source>
        <translation>Label height</translation>
    </message>
    <message>
        <source>标签水平间隔距离</source>
        <translation>Label horizontal gap</translation>
    </message>
    <message>
        <source>标签垂直间隔距离</source>
        <translation>Label vertical gap</translation>
    </message>
    <message>
        <source>默认图标（宽=0，不显示）</source>
        <translation>Logo (width 0: not shown)</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>标题（宽=0，不显示）</source>
        <translation>Title (width 0: not shown)</translation>
    </message>
    <message>
        <source>标签内容位置（宽=0，不显示）</source>
        <translation>Label text position (width 0: not shown)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>默认字体</source>
        <translation>Default font</translation>
    </message>
    <message>
        <source>%1, %2 像素</source>
        <translation>%1, %2 pixels</translation>
    </message>
    <message>
        <source>无法把设置保存到“%1”。新的设置在本次运行中有效，但下次启动时不会保留。</source>
        <translation>The settings could not be saved to &quot;%1&quot;. The new settings hold for this run but will be gone at the next start.</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>请输入一个数字。</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>选择标签纸...</source>
        <translation>Choose Sheet...</translation>
    </message>
    <message>
        <source>标签纸：%1</source>
        <translation>Sheet: %1</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>纸张类型</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>标签纸</source>
        <translation>Label sheet</translation>
    </message>
    <message>
        <source>卷标（有间隙）</source>
        <translation>Roll (with gaps)</translation>
    </message>
    <message>
        <source>连续卷标</source>
        <translation>Continuous roll</translation>
    </message>
    <message>
        <source>送纸方向旋转</source>
        <translation>Feed rotation</translation>
    </message>
    <message>
        <source>卷上标签间隙</source>
        <translation>Gap along the roll</translation>
    </message>
</context>
<context>
    <name>CSheetCommands</name>
    <message>
        <source>标签纸：%1</source>
        <translation>Sheet: %1</translation>
    </message>
    <message>
        <source>名称（保存在“%1”中，可在“选择标签纸”里找到）：</source>
        <translation>Name (kept under &quot;%1&quot;, found in Choose Sheet):</translation>
    </message>
    <message>
        <source>按现在的尺寸，一张纸上放不下一个标签，不能保存为标签纸。</source>
        <translation>At the present sizes not one label fits on a sheet, so it cannot be saved as a label sheet.</translation>
    </message>
    <message>
        <source>保存为标签纸</source>
        <translation>Save as Label Sheet</translation>
    </message>
</context>
<context>
    <name>CSheetPickerDlg</name>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>卷纸</source>
        <translation>Roll</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>Any</translation>
    </message>
    <message>
        <source>1–10</source>
        <translation>1–10</translation>
    </message>
    <message>
        <source>11–20</source>
        <translation>11–20</translation>
    </message>
    <message>
        <source>21–30</source>
        <translation>21–30</translation>
    </message>
    <message>
        <source>31–50</source>
        <translation>31–50</translation>
    </message>
    <message>
        <source>51 以上</source>
        <translation>51 or more</translation>
    </message>
    <message>
        <source>厂家、型号、说明或尺寸，如 Avery L7160、70x37</source>
        <translation>Maker, part, description or size, such as Avery L7160 or 70x37</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>查找(&amp;F)：</source>
        <translation>&amp;Find:</translation>
    </message>
    <message>
        <source>纸张(&amp;P)：</source>
        <translation>&amp;Paper:</translation>
    </message>
    <message>
        <source>每张标签数(&amp;N)：</source>
        <translation>&amp;Labels per sheet:</translation>
    </message>
    <message>
        <source>没有找到标签纸。</source>
        <translation>No label sheet found.</translation>
    </message>
    <message>
        <source>不可用：</source>
        <translation>Unusable: </translation>
    </message>
    <message>
        <source>选择标签纸</source>
        <translation>Choose Label Sheet</translation>
    </message>
</context>
<context>
    <name>CSheetPlanPanel</name>
    <message>
        <source>第一张纸前面的 N−1 个标签位置留空，用于已经用过一部分的标签纸</source>
        <translation>Leaves the first N−1 label places of the first sheet empty, for a sheet that is partly used</translation>
    </message>
    <message>
        <source>每个标签连续印几份</source>
        <translation>How many copies of each label are printed one after another</translation>
    </message>
    <message>
        <source>从第 N 个标签开始</source>
        <translation>Start at label N</translation>
    </message>
    <message>
        <source>每个标签份数</source>
        <translation>Copies of each label</translation>
    </message>
</context>
<context>
    <name>CSheetTableModel</name>
    <message>
        <source>%1（%2×%3）</source>
        <translation>%1 (%2×%3)</translation>
    </message>
    <message>
        <source>不可用：</source>
        <translation>Unusable: </translation>
    </message>
    <message>
        <source>厂家</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>标签尺寸</source>
        <translation>Label size</translation>
    </message>
    <message>
        <source>每张标签数（列×行）</source>
        <translation>Labels per sheet (columns×rows)</translation>
    </message>
    <message>
        <source>纸张</source>
        <translation>Paper</translation>
    </message>
</context>
<context>
    <name>CTextBlocksDlg</name>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>毫米</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>标签字体</source>
        <translation>label font</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>字体...</source>
        <translation>Font...</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>颜色...</source>
        <translation>Colour...</translation>
    </message>
    <message>
        <source>水平对齐</source>
        <translation>Across</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>垂直对齐</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>换行</source>
        <translation>Wrap</translation>
    </message>
    <message>
        <source>单行</source>
        <translation>One line</translation>
    </message>
    <message>
        <source>缩小以适合</source>
        <translation>Shrink to fit</translation>
    </message>
    <message>
        <source>最小字号</source>
        <translation>Smallest</translation>
    </message>
    <message>
        <source>文字中 ${1} 或 ${文本} 是标签的全部内容，${行2} 是它的第二行，$$ 是一个 $；表格文件的标签用列名，如 ${品名}。宽=0 时不显示。</source>
        <translation>In the text, ${1} or ${文本} is the whole label, ${行2} its second line, $$ one $; labels from a table use column names, such as ${品名}. Width 0 hides the block.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>（无文字）</source>
        <translation>(no text)</translation>
    </message>
    <message>
        <source>文字块</source>
        <translation>Text blocks</translation>
    </message>
</context>
<context>
    <name>CWindowsDlg</name>
    <message>
        <source>窗口</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>激活(&amp;A)</source>
        <translation>&amp;Activate</translation>
    </message>
    <message>
        <source>关闭窗口(&amp;C)</source>
        <translation>&amp;Close Window(s)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CalibrationPage</name>
    <message>
        <source>打印机校准：%1</source>
        <translation>Printer calibration: %1</translation>
    </message>
    <message>
        <source>纸张 %1 × %2 毫米</source>
        <translation>Paper %1 × %2 mm</translation>
    </message>
    <message>
        <source>本页所用校准：偏移 X %1 毫米，Y %2 毫米；比例 X %3%，Y %4%</source>
        <translation>Calibration used for this page: offset X %1 mm, Y %2 mm; scale X %3%, Y %4%</translation>
    </message>
    <message>
        <source>每个十字旁写着它的中心到纸张左边、上边应有的距离（毫米）。</source>
        <translation>Beside each cross is the distance (mm) its centre should have from the paper&apos;s left and top edges.</translation>
    </message>
    <message>
        <source>偏移：加上“应有距离 − 量得距离”（左上角的十字）。</source>
        <translation>Offset: add &quot;should be − measured&quot; (the cross at the top left).</translation>
    </message>
    <message>
        <source>比例：乘以“应有间距 ÷ 量得间距”（左右、上下两个十字之间）。</source>
        <translation>Scale: multiply by &quot;should be ÷ measured&quot; (between the crosses left and right, top and bottom).</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>不认识的选项：%1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>%1 需要至少一个标签文件。</source>
        <translation>%1 needs at least one label file.</translation>
    </message>
    <message>
        <source>--png 需要用 --dpi 给出分辨率。</source>
        <translation>--png needs a resolution given with --dpi.</translation>
    </message>
    <message>
        <source>%1 不接受选项：%2</source>
        <translation>%1 does not take the option %2</translation>
    </message>
    <message>
        <source>-p 只能打印一个文件，多余的参数：%1</source>
        <translation>-p prints one file only; extra argument: %1</translation>
    </message>
    <message>
        <source>-pt 后面只有文件、打印机、驱动程序和端口，多余的参数：%1</source>
        <translation>-pt takes only a file, a printer, a driver and a port; extra argument: %1</translation>
    </message>
    <message>
        <source>%1 后面缺少要打印的文件。</source>
        <translation>%1 is missing the file to print.</translation>
    </message>
    <message>
        <source>-pt 后面缺少打印机名称。</source>
        <translation>-pt is missing the printer name.</translation>
    </message>
    <message>
        <source>系统注册表项已移除，INI 文件(若有)已删除。</source>
        <translation>The desktop entries have been removed, and the settings file (if any) deleted.</translation>
    </message>
    <message>
        <source>没有移除所有系统注册表项(或 INI 文件)。</source>
        <translation>Not all desktop entries (or the settings file) could be removed.</translation>
    </message>
    <message>
        <source>%1 后面缺少输出文件名。</source>
        <translation>%1 is missing the output file name.</translation>
    </message>
    <message>
        <source>--codepage 后面缺少代码页名称。</source>
        <translation>--codepage is missing the code page name.</translation>
    </message>
    <message>
        <source>代码页 %1 不能用于标签文件：其中逗号、引号和换行不是单个字节。以字节顺序标记（BOM）开头的 UTF-16 文件会被自动识别；没有 BOM 的，请另存为 UTF-8 或 GBK。</source>
        <translation>Code page %1 cannot be used for label files: its commas, quotes and line breaks are not single bytes. UTF-16 files that begin with a byte order mark (BOM) are recognised by themselves; save those without one as UTF-8 or GBK.</translation>
    </message>
    <message>
        <source>不认识的代码页：%1</source>
        <translation>Unknown code page: %1</translation>
    </message>
    <message>
        <source>--quotes 后面须是 label（标签文件规则）或 standard（电子表格规则）。</source>
        <translation>--quotes must be followed by label (the label file rule) or standard (the spreadsheet rule).</translation>
    </message>
    <message>
        <source>--dpi 后面缺少分辨率。</source>
        <translation>--dpi is missing the resolution.</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>把文件的各张纸打印到默认打印机，不显示窗口</source>
        <translation>print the file&apos;s sheets on the default printer, without a window</translation>
    </message>
    <message>
        <source>文件 打印机 [驱动程序 端口]</source>
        <translation>FILE PRINTER [DRIVER PORT]</translation>
    </message>
    <message>
        <source>在桌面添加 Etikor 的程序项</source>
        <translation>add Etikor&apos;s entry to the desktop</translation>
    </message>
    <message>
        <source>删除桌面的 Etikor 程序项和设置</source>
        <translation>remove Etikor&apos;s desktop entry and settings</translation>
    </message>
    <message>
        <source>与不带参数相同（为从 Windows 带来的启动方式保留）</source>
        <translation>the same as no arguments (kept for the way Windows started the program)</translation>
    </message>
    <message>
        <source>后接 36 个字符的标识：程序崩溃后重新启动时传来，不起作用</source>
        <translation>followed by a 36-character identifier, passed on a restart after a crash; has no effect</translation>
    </message>
    <message>
        <source>文件...</source>
        <translation>FILE...</translation>
    </message>
    <message>
        <source>以 JSON Lines 输出全部标签</source>
        <translation>write every label as JSON Lines</translation>
    </message>
    <message>
        <source>以 JSON 输出页面网格</source>
        <translation>write the page grid as JSON</translation>
    </message>
    <message>
        <source>输出.pdf</source>
        <translation>OUTPUT.pdf</translation>
    </message>
    <message>
        <source>把各张纸导出为一个 PDF，每张纸一页；输出为 - 时写到标准输出</source>
        <translation>export the sheets as one PDF, a page per sheet; an output of - writes to standard output</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>PATTERN</translation>
    </message>
    <message>
        <source>每张纸导出一个 PNG，分辨率由 --dpi 给出；模式中的 %d 换成纸的编号（从 1 起），%% 表示 %</source>
        <translation>export each sheet as a PNG at the resolution given by --dpi; %d in the pattern becomes the sheet&apos;s number (from 1), %% stands for %</translation>
    </message>
    <message>
        <source>显示本用法</source>
        <translation>show this usage</translation>
    </message>
    <message>
        <source>显示程序名称和版本</source>
        <translation>show the program&apos;s name and version</translation>
    </message>
    <message>
        <source>代码页</source>
        <translation>CODEPAGE</translation>
    </message>
    <message>
        <source>标签文件的代码页（GBK、GB18030、Big5、UTF-8 …）</source>
        <translation>the label files&apos; code page (GBK, GB18030, Big5, UTF-8 …)</translation>
    </message>
    <message>
        <source>label|standard</source>
        <translation>label|standard</translation>
    </message>
    <message>
        <source>引号按标签文件规则（默认）或电子表格规则读取</source>
        <translation>read quotes by the label file rule (the default) or the spreadsheet rule</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>第一张纸从第 N 个标签位置开始，前面的留空</source>
        <translation>start the first sheet at label place N, leaving those before it empty</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>每个标签连续印 K 份（1–999）</source>
        <translation>print K copies of each label one after another (1–999)</translation>
    </message>
    <message>
        <source>（大小写不限）</source>
        <translation> (in any case)</translation>
    </message>
    <message>
        <source>（用于 %1）</source>
        <translation> (for %1)</translation>
    </message>
    <message>
        <source>用法：</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>[文件]</source>
        <translation>[FILE]</translation>
    </message>
    <message>
        <source>[选项]</source>
        <translation>[OPTIONS]</translation>
    </message>
    <message>
        <source>不带命令时打开窗口；给出标签文件时把它作为文档打开。</source>
        <translation>Without a command it opens the window; a label file given opens as a document.</translation>
    </message>
    <message>
        <source>命令：</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>选项：</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>文件为 - 时从标准输入读取。</source>
        <translation>A file of - is read from standard input.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>--sheet 后面缺少标签纸名称（厂家和型号，如 &quot;Avery L7160&quot;）。</source>
        <translation>--sheet is missing the sheet&apos;s name (maker and part, such as &quot;Avery L7160&quot;).</translation>
    </message>
    <message>
        <source>[文字]</source>
        <translation>[TEXT]</translation>
    </message>
    <message>
        <source>列出找到的标签纸，每行一种（厂家 型号、标签尺寸、列×行、纸张）；文字可以是厂家、型号、说明或尺寸（如 70x37），不给则列出全部</source>
        <translation>list the label sheets found, one a line (maker part, label size, columns×rows, paper); the text may be a maker, part, description or size (such as 70x37), and without it all are listed</translation>
    </message>
    <message>
        <source>标签纸</source>
        <translation>SHEET</translation>
    </message>
    <message>
        <source>本次按这种标签纸排列（厂家和型号，如 &quot;Avery L7160&quot;，不分大小写），不改动保存的设置；名称见 --list-sheets</source>
        <translation>lay out this run on that label sheet (maker and part, such as &quot;Avery L7160&quot;, in any case) without changing the stored settings; see --list-sheets for the names</translation>
    </message>
    <message>
        <source>--separator 后面须是 ,（comma）、;（semicolon）或 tab。</source>
        <translation>--separator must be followed by , (comma), ; (semicolon) or tab.</translation>
    </message>
    <message>
        <source>--quantity-column 后面缺少列名。</source>
        <translation>--quantity-column is missing the column name.</translation>
    </message>
    <message>
        <source>--serial-start 后面缺少数字。</source>
        <translation>--serial-start is missing the number.</translation>
    </message>
    <message>
        <source>--date-format 后面缺少日期格式（如 yyyy-MM-dd）。</source>
        <translation>--date-format is missing the date format (such as yyyy-MM-dd).</translation>
    </message>
    <message>
        <source>数据表</source>
        <translation>TABLE</translation>
    </message>
    <message>
        <source>输出数据表的列名，每行一个</source>
        <translation>write the table&apos;s column names, one a line</translation>
    </message>
    <message>
        <source>把文件当作数据表读取（每行一条记录，按模板印成标签），而不是标签文件</source>
        <translation>read the file as a table (one record a line, printed as labels through the templates) instead of a label file</translation>
    </message>
    <message>
        <source>分隔符</source>
        <translation>SEPARATOR</translation>
    </message>
    <message>
        <source>数据表的分隔符：,、; 或 tab（默认从前几行判断）</source>
        <translation>the table&apos;s separator: , or ; or tab (by default judged from the first lines)</translation>
    </message>
    <message>
        <source>数据表没有表头行：列按位置称为 1、2、3…</source>
        <translation>the table has no header row: columns are named by position 1, 2, 3…</translation>
    </message>
    <message>
        <source>列</source>
        <translation>COLUMN</translation>
    </message>
    <message>
        <source>每条记录印几份由这一列（列名或位置）给出</source>
        <translation>the number of copies of each record is given by this column (its name or position)</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>TEMPLATE</translation>
    </message>
    <message>
        <source>本次的标签内容模板，如 ¥${单价:%.2f}；换行写真正的换行符</source>
        <translation>the label text template for this run, such as ¥${Price:%.2f}; write a line break as a real line break</translation>
    </message>
    <message>
        <source>本次的标题模板</source>
        <translation>the title template for this run</translation>
    </message>
    <message>
        <source>本次的条码数据模板，如 ${条码}</source>
        <translation>the barcode data template for this run, such as ${Barcode}</translation>
    </message>
    <message>
        <source>${序号} 从 N 开始</source>
        <translation>${序号} (the serial number) starts at N</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>${日期} 的格式（默认 yyyy-MM-dd）</source>
        <translation>the format of ${日期} (the date; by default yyyy-MM-dd)</translation>
    </message>
    <message>
        <source>--layout - 和标签文件 - 不能同时从标准输入读取。</source>
        <translation>--layout - and the label file - cannot both be read from standard input.</translation>
    </message>
    <message>
        <source>--layout 后面缺少版式文件名。</source>
        <translation>--layout lacks the layout file&apos;s name.</translation>
    </message>
    <message>
        <source>版式.etl</source>
        <translation>layout.etl</translation>
    </message>
    <message>
        <source>本次用这个版式文件（文件 &gt; 导出版式... 所写）代替保存的版式，不读也不改动保存的版式；为 - 时从标准输入读取。同时给出的 --sheet、--template 等在文件的版式上再作修改</source>
        <translation>use this layout file (as File &gt; Export Layout... writes it) instead of the stored layout for this run, neither reading nor changing the stored one; - reads it from standard input. --sheet, --template and the like given with it change the file&apos;s layout for the run</translation>
    </message>
    <message>
        <source>输出.zpl</source>
        <translation>OUT.zpl</translation>
    </message>
    <message>
        <source>把各页写成斑马（ZPL）标签打印机的指令，每页一个标签，分辨率由 --dpi 给出（默认 203）；输出为 - 时写到标准输出</source>
        <translation>write each page as one label in the language of Zebra (ZPL) label printers, at the resolution --dpi gives (203 by default); - writes to standard output</translation>
    </message>
    <message>
        <source>输出.tspl</source>
        <translation>OUT.tspl</translation>
    </message>
    <message>
        <source>把各页写成 TSC（TSPL）标签打印机的指令，每页一个标签，分辨率由 --dpi 给出（默认 203）；输出为 - 时写到标准输出</source>
        <translation>write each page as one label in the language of TSC (TSPL) label printers, at the resolution --dpi gives (203 by default); - writes to standard output</translation>
    </message>
    <message>
        <source>PNG 的分辨率，每英寸点数（1–2400）；标签打印机的分辨率（100–1200，默认 203）</source>
        <translation>the resolution of PNG exports, dots per inch (1–2400); of the label printer (100–1200, 203 by default)</translation>
    </message>
    <message>
        <source>把文件的各张纸打印到指定的打印机（驱动程序和端口不起作用），不显示窗口。打印机写成 socket://主机[:端口]（端口默认 9100）时，标签以该地址在“打印机校准”中标记的语言（未标记时为 ZPL，203 dpi）直接发送过去</source>
        <translation>print the file&apos;s sheets on the printer named (driver and port are ignored), without a window. A printer written socket://host[:port] (port 9100 unless given) is sent the labels directly, in the language marked for that address in Printer Calibration (ZPL at 203 dpi when not marked)</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>设置(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>窗口(&amp;W)</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>新建(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>创建新文档</source>
        <translation>Create a new document</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>打开现有文档</source>
        <translation>Open an existing document</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>关闭活动文档</source>
        <translation>Close the active document</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>保存活动文档</source>
        <translation>Save the active document</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存为(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>用新名称保存活动文档</source>
        <translation>Save the active document under a new name</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>导入标签内容</source>
        <translation>Import Labels</translation>
    </message>
    <message>
        <source>打印(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>打印活动文档</source>
        <translation>Print the active document</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>打印预览(&amp;V)</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>显示整页</source>
        <translation>Show whole pages</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>打印设置(&amp;R)...</source>
        <translation>P&amp;rint Setup...</translation>
    </message>
    <message>
        <source>更改打印机选项和打印选项</source>
        <translation>Change the printer and printing options</translation>
    </message>
    <message>
        <source>打印设置</source>
        <translation>Print Setup</translation>
    </message>
    <message>
        <source>打印机校准(&amp;B)...</source>
        <translation>Printer Cali&amp;bration...</translation>
    </message>
    <message>
        <source>按打印机修正标签的位置和大小，并打印校准页</source>
        <translation>Correct the labels&apos; position and size for a printer, and print the calibration page</translation>
    </message>
    <message>
        <source>打印机校准</source>
        <translation>Printer Calibration</translation>
    </message>
    <message>
        <source>打开此文档</source>
        <translation>Open this document</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>退出应用程序；提示保存文档</source>
        <translation>Quit the application; prompts to save documents</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>撤消(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>撤消上一操作</source>
        <translation>Undo the last action</translation>
    </message>
    <message>
        <source>撤消</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>剪切(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>剪切所选内容，将其放入剪贴板</source>
        <translation>Cut the selection and put it on the clipboard</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>复制所选内容，将其放入剪贴板</source>
        <translation>Copy the selection and put it on the clipboard</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>插入剪贴板内容</source>
        <translation>Insert the clipboard&apos;s contents</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>纸张与标签设置</source>
        <translation>Paper and Label Settings</translation>
    </message>
    <message>
        <source>纸张偏移距离以及标签相关的字体设置</source>
        <translation>The paper&apos;s offsets and the labels&apos; sizes and fonts</translation>
    </message>
    <message>
        <source>条码设置</source>
        <translation>Barcode Settings</translation>
    </message>
    <message>
        <source>标签上条码的位置、种类和内容</source>
        <translation>Where a barcode sits on the label, its kind and what it carries</translation>
    </message>
    <message>
        <source>按电子表格规则读取引号</source>
        <translation>Read Quotes as Spreadsheets Do</translation>
    </message>
    <message>
        <source>导入标签时，以引号开头的字段读到其结束引号为止，其中的两个引号读作一个引号，与电子表格导出的 CSV 文件相同</source>
        <translation>When labels are imported, a field that begins with a quote runs to its closing quote, and two quotes inside it read as one, as in the CSV files spreadsheets export</translation>
    </message>
    <message>
        <source>工具栏和停靠窗口(&amp;T)</source>
        <translation>&amp;Toolbars and Docking Windows</translation>
    </message>
    <message>
        <source>状态栏(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>显示或隐藏状态栏</source>
        <translation>Show or hide the status bar</translation>
    </message>
    <message>
        <source>切换状态栏</source>
        <translation>Toggle Status Bar</translation>
    </message>
    <message>
        <source>应用程序外观(&amp;A)</source>
        <translation>&amp;Application Look</translation>
    </message>
    <message>
        <source>放大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>放大显示</source>
        <translation>Show larger</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>缩小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>缩小显示</source>
        <translation>Show smaller</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>实际大小(&amp;Z)</source>
        <translation>Actual Si&amp;ze</translation>
    </message>
    <message>
        <source>按 100% 显示</source>
        <translation>Show at 100%</translation>
    </message>
    <message>
        <source>实际大小</source>
        <translation>Actual Size</translation>
    </message>
    <message>
        <source>适合宽度(&amp;W)</source>
        <translation>Fit &amp;Width</translation>
    </message>
    <message>
        <source>缩放到纸张宽度填满窗口</source>
        <translation>Zoom so the sheet&apos;s width fills the window</translation>
    </message>
    <message>
        <source>适合宽度</source>
        <translation>Fit Width</translation>
    </message>
    <message>
        <source>适合整页(&amp;P)</source>
        <translation>Fit &amp;Page</translation>
    </message>
    <message>
        <source>缩放到整张纸显示在窗口中</source>
        <translation>Zoom so the whole sheet shows in the window</translation>
    </message>
    <message>
        <source>适合整页</source>
        <translation>Fit Page</translation>
    </message>
    <message>
        <source>显示标签边框(&amp;B)</source>
        <translation>Show Label &amp;Borders</translation>
    </message>
    <message>
        <source>在屏幕上显示每个标签的边框（不打印）</source>
        <translation>Outline every label on the screen (not printed)</translation>
    </message>
    <message>
        <source>显示标签边框</source>
        <translation>Show Label Borders</translation>
    </message>
    <message>
        <source>自定义...</source>
        <translation>Customize...</translation>
    </message>
    <message>
        <source>新建窗口(&amp;N)</source>
        <translation>&amp;New Window</translation>
    </message>
    <message>
        <source>为活动文档打开另一个窗口</source>
        <translation>Open another window on the active document</translation>
    </message>
    <message>
        <source>新建窗口</source>
        <translation>New Window</translation>
    </message>
    <message>
        <source>窗口(&amp;W)...</source>
        <translation>&amp;Windows...</translation>
    </message>
    <message>
        <source>关于 Etikor(&amp;A)...</source>
        <translation>&amp;About Etikor...</translation>
    </message>
    <message>
        <source>显示程序信息、版本号和版权信息</source>
        <translation>Show the program&apos;s information, version and copyright</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>下一窗格</source>
        <translation>Next Pane</translation>
    </message>
    <message>
        <source>切换到下一个窗格</source>
        <translation>Switch to the next pane</translation>
    </message>
    <message>
        <source>上一窗格</source>
        <translation>Previous Pane</translation>
    </message>
    <message>
        <source>切换回上一个窗格</source>
        <translation>Switch back to the previous pane</translation>
    </message>
    <message>
        <source>选择标签纸(&amp;L)...</source>
        <translation>Choose &amp;Label Sheet...</translation>
    </message>
    <message>
        <source>从常见的标签纸中选一种，按它设置纸张和标签的尺寸</source>
        <translation>Choose one of the common label sheets and set the paper and label sizes from it</translation>
    </message>
    <message>
        <source>选择标签纸</source>
        <translation>Choose Label Sheet</translation>
    </message>
    <message>
        <source>保存为标签纸(&amp;V)...</source>
        <translation>Sa&amp;ve as Label Sheet...</translation>
    </message>
    <message>
        <source>把现在的纸张和标签尺寸保存为“我的标签纸”中的一种</source>
        <translation>Keep the present paper and label sizes as a sheet of your own</translation>
    </message>
    <message>
        <source>保存为标签纸</source>
        <translation>Save as Label Sheet</translation>
    </message>
    <message>
        <source>打开数据表(&amp;T)...</source>
        <translation>Open &amp;Table...</translation>
    </message>
    <message>
        <source>把电子表格存的商品清单（CSV）打开为价签，每行一个或按份数列印几个</source>
        <translation>Open a product list saved by a spreadsheet (CSV) as price tags, one a row or as many as its quantity column says</translation>
    </message>
    <message>
        <source>打开数据表</source>
        <translation>Open Table</translation>
    </message>
    <message>
        <source>导出版式(&amp;E)...</source>
        <translation>&amp;Export Layout...</translation>
    </message>
    <message>
        <source>把现在的版式连同标志图片保存为一个版式文件（.etl）</source>
        <translation>Save the present layout, logo included, as a layout file (.etl)</translation>
    </message>
    <message>
        <source>导出版式</source>
        <translation>Export Layout</translation>
    </message>
    <message>
        <source>导入版式(&amp;I)...</source>
        <translation>&amp;Import Layout...</translation>
    </message>
    <message>
        <source>用版式文件（.etl）替换现在的版式</source>
        <translation>Replace the present layout with a layout file (.etl)</translation>
    </message>
    <message>
        <source>导入版式</source>
        <translation>Import Layout</translation>
    </message>
    <message>
        <source>文字块(&amp;K)...</source>
        <translation>Text bloc&amp;ks...</translation>
    </message>
    <message>
        <source>标签上另加的文字：各自的位置、字体、颜色、对齐、旋转和缩放</source>
        <translation>More text on each label: each with its own place, font, colour, alignment, rotation and fit</translation>
    </message>
    <message>
        <source>文字块</source>
        <translation>Text blocks</translation>
    </message>
</context>
<context>
    <name>EtikorApp</name>
    <message>
        <source>无法写入桌面项。</source>
        <translation>The desktop entry could not be written.</translation>
    </message>
    <message>
        <source>没有指定要打印的文件。</source>
        <translation>No file to print was given.</translation>
    </message>
    <message>
        <source>找不到打印机“%1”。</source>
        <translation>The printer &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>没有默认打印机，无法打印。</source>
        <translation>There is no default printer, so nothing can be printed.</translation>
    </message>
</context>
<context>
    <name>EtikorDoc</name>
    <message>
        <source>内存不足！</source>
        <translation>Out of memory!</translation>
    </message>
    <message>
        <source>打开文件失败！“%1”：%2</source>
        <translation>The file could not be opened! &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>标准输入</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>已取消导入“%1”，保留已读取的 %2 个标签。</source>
        <translation>Import of &quot;%1&quot; cancelled; the %2 labels read so far are kept.</translation>
    </message>
    <message>
        <source>“%1”中有 %2 个字段超过 1 MiB 或引号未闭合，未能导入；第一个始于第 %3 行。</source>
        <translation>&quot;%1&quot; has %2 fields longer than 1 MiB or with an unclosed quote, which were not imported; the first begins on line %3.</translation>
    </message>
    <message>
        <source>“%1”中有 %2 个标签含有引号中的两个连续引号（&quot;&quot;），已按标签文件规则读取（去掉引号）。若文件来自电子表格，请选择“设置 &gt; 按电子表格规则读取引号”（命令行用 --quotes standard）后重新导入。</source>
        <translation>In &quot;%1&quot;, %2 labels hold two quotes in a row inside quotes (&quot;&quot;); they were read by the label file rule (quotes removed). If the file comes from a spreadsheet, choose &quot;Settings &gt; Read Quotes as Spreadsheets Do&quot; (on the command line, --quotes standard) and import it again.</translation>
    </message>
    <message>
        <source>无法读取。</source>
        <translation>It cannot be read.</translation>
    </message>
    <message>
        <source>读取文件“%1”时出错：%2</source>
        <translation>Error reading the file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>EtikorSheetFile</name>
    <message>
        <source>应有 9 或 10 个字段，实有 %1 个</source>
        <translation>9 or 10 fields expected, %1 found</translation>
    </message>
    <message>
        <source>没有厂家或型号</source>
        <translation>no maker or part number</translation>
    </message>
    <message>
        <source>纸张“%1”无法识别</source>
        <translation>paper &quot;%1&quot; not recognised</translation>
    </message>
    <message>
        <source>数字无法识别</source>
        <translation>a number not recognised</translation>
    </message>
    <message>
        <source>列数和行数应是 1 至 %1 的整数</source>
        <translation>columns and rows must be whole numbers from 1 to %1</translation>
    </message>
    <message>
        <source>不是 UTF-8 文本</source>
        <translation>not UTF-8 text</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>卷纸只能有一行</source>
        <translation>a roll has one row only</translation>
    </message>
</context>
<context>
    <name>FileName</name>
    <message>
        <source>文件名“%1”中有无法表示的字符（名字不是 UTF-8 编码），文件对话框无法把它交给程序。请把文件拖到窗口上、在命令行中给出它，或者把它改名。</source>
        <translation>The file name &quot;%1&quot; has characters that cannot be shown (the name is not UTF-8), so the file dialog cannot hand it to the program. Drag the file onto the window, give it on the command line, or rename it.</translation>
    </message>
</context>
<context>
    <name>GlabelsReader</name>
    <message>
        <source>&lt;%1&gt; 缺少 %2</source>
        <translation>&lt;%1&gt; lacks %2</translation>
    </message>
    <message>
        <source>&lt;%1&gt; 的 %2=&quot;%3&quot; 不是长度</source>
        <translation>%2=&quot;%3&quot; of &lt;%1&gt; is not a length</translation>
    </message>
    <message>
        <source>&lt;%1&gt; 的 %2=&quot;%3&quot; 不是整数</source>
        <translation>%2=&quot;%3&quot; of &lt;%1&gt; is not a whole number</translation>
    </message>
    <message>
        <source>未知的纸张 %1</source>
        <translation>unknown paper %1</translation>
    </message>
    <message>
        <source>&lt;Template&gt; 没有厂家或型号</source>
        <translation>&lt;Template&gt; has no maker or part number</translation>
    </message>
    <message>
        <source>&lt;Template&gt; 没有标签</source>
        <translation>&lt;Template&gt; has no label</translation>
    </message>
    <message>
        <source>连续卷纸暂不支持</source>
        <translation>continuous rolls are not supported yet</translation>
    </message>
    <message>
        <source>标签没有 &lt;Layout&gt;</source>
        <translation>the label has no &lt;Layout&gt;</translation>
    </message>
    <message>
        <source>卷纸暂不支持</source>
        <translation>rolls are not supported yet</translation>
    </message>
    <message>
        <source>一张纸上有多种标签</source>
        <translation>more than one kind of label on a sheet</translation>
    </message>
    <message>
        <source>一张纸上有多种排列</source>
        <translation>more than one arrangement on a sheet</translation>
    </message>
    <message>
        <source>形状不是矩形（圆形）</source>
        <translation>not rectangular (round)</translation>
    </message>
    <message>
        <source>形状不是矩形（光盘形）</source>
        <translation>not rectangular (CD)</translation>
    </message>
    <message>
        <source>形状不是矩形（椭圆形）</source>
        <translation>not rectangular (elliptical)</translation>
    </message>
    <message>
        <source>形状不是矩形（%1）</source>
        <translation>not rectangular (%1)</translation>
    </message>
    <message>
        <source>异形</source>
        <translation>custom shape</translation>
    </message>
    <message>
        <source>第 %1 行 XML 有误：%2</source>
        <translation>XML error on line %1: %2</translation>
    </message>
    <message>
        <source>第 %1 行的纸张尺寸无效</source>
        <translation>invalid paper size on line %1</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>line %1: %2</translation>
    </message>
</context>
<context>
    <name>LabelSource</name>
    <message>
        <source>文件达到 4 GiB 或更大。</source>
        <translation>The file is 4 GiB or larger.</translation>
    </message>
    <message>
        <source>文件是空的。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>文件不存在。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>这是一个文件夹。</source>
        <translation>It is a folder.</translation>
    </message>
    <message>
        <source>不是普通文件。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>无法写入临时文件：%1</source>
        <translation>The temporary file cannot be written: %1</translation>
    </message>
    <message>
        <source>无法建立临时文件：%1</source>
        <translation>The temporary file cannot be created: %1</translation>
    </message>
</context>
<context>
    <name>LayoutFile</name>
    <message>
        <source>“\”后面的转义写法不对（可用 \\、\n、\r、\t、\s、\xHH）</source>
        <translation>an unknown escape after &quot;\&quot; (use \\, \n, \r, \t, \s, \xHH)</translation>
    </message>
    <message>
        <source>应为一个数（毫米，小数点写作“.”）</source>
        <translation>a number is expected (millimetres, with &quot;.&quot; as the decimal point)</translation>
    </message>
    <message>
        <source>应大于 0 且不超过 %1 毫米</source>
        <translation>must be above 0 and at most %1 mm</translation>
    </message>
    <message>
        <source>应在 %1 到 %2 毫米之间</source>
        <translation>must be between %1 and %2 mm</translation>
    </message>
    <message>
        <source>应为四个数：左、上、宽、高（毫米，各在 ±%1 之内）</source>
        <translation>four numbers are expected: left, top, width, height (millimetres, each within ±%1)</translation>
    </message>
    <message>
        <source>应为 %1 到 %2 之间的整数</source>
        <translation>a whole number from %1 to %2 is expected</translation>
    </message>
    <message>
        <source>应为 #rrggbb 形式的颜色</source>
        <translation>a colour as #rrggbb is expected</translation>
    </message>
    <message>
        <source>应为下列之一：%1</source>
        <translation>must be one of: %1</translation>
    </message>
    <message>
        <source>版式文件“%1”第 %2 行：%3</source>
        <translation>Layout file &quot;%1&quot;, line %2: %3</translation>
    </message>
    <message>
        <source>版式文件“%1”：%2</source>
        <translation>Layout file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>字体名称最多 %1 个字符</source>
        <translation>a font name has at most %1 characters</translation>
    </message>
    <message>
        <source>标志图片的数据不是有效的 base64</source>
        <translation>the logo&apos;s data is not valid base64</translation>
    </message>
    <message>
        <source>这不是 Etikor 版式文件：第一行应为“%1 %2”</source>
        <translation>this is not an Etikor layout file: the first line should be &quot;%1 %2&quot;</translation>
    </message>
    <message>
        <source>这是第 %1 版格式的版式文件，需要更新版本的 Etikor（本版本读第 %2 版）</source>
        <translation>this layout file has format version %1 and needs a newer Etikor (this one reads version %2)</translation>
    </message>
    <message>
        <source>一个版式最多有 %1 个文字块</source>
        <translation>a layout has at most %1 text blocks</translation>
    </message>
    <message>
        <source>文件超过 %1 MB，不是版式文件</source>
        <translation>the file is over %1 MB, so it is no layout file</translation>
    </message>
    <message>
        <source>不是 UTF-8 文本</source>
        <translation>not UTF-8 text</translation>
    </message>
    <message>
        <source>[end] 之后不应再有内容</source>
        <translation>nothing may follow [end]</translation>
    </message>
    <message>
        <source>第一节之前应只有注释，各项写在 [layout] 等节里</source>
        <translation>only comments may come before the first section; keys belong in sections such as [layout]</translation>
    </message>
    <message>
        <source>应为“键 = 值”</source>
        <translation>&quot;key = value&quot; is expected</translation>
    </message>
    <message>
        <source>文件是空的，不是版式文件</source>
        <translation>the file is empty, so it is no layout file</translation>
    </message>
    <message>
        <source>文件不完整：缺少结尾的 [end] 行</source>
        <translation>the file is cut short: its closing [end] line is missing</translation>
    </message>
    <message>
        <source>标志图片无法解码</source>
        <translation>the logo cannot be decoded as an image</translation>
    </message>
    <message>
        <source>版式文件“%1”中有本版本不认识的项，已略过：%2</source>
        <translation>Layout file &quot;%1&quot; has entries this version does not know; they were skipped: %2</translation>
    </message>
    <message>
        <source>标准输入</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>无法读取版式文件“%1”：%2</source>
        <translation>The layout file &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>无法写入版式文件“%1”：%2</source>
        <translation>The layout file &quot;%1&quot; cannot be written: %2</translation>
    </message>
    <message>
        <source>标志图片“%1”无法读取，版式文件中不含标志：%2</source>
        <translation>The logo &quot;%1&quot; cannot be read, so the layout file has no logo: %2</translation>
    </message>
    <message>
        <source>无法保存标志图片“%1”：%2</source>
        <translation>The logo &quot;%1&quot; cannot be saved: %2</translation>
    </message>
    <message>
        <source>无法创建文件夹</source>
        <translation>the folder cannot be created</translation>
    </message>
</context>
<context>
    <name>LayoutFileCommands</name>
    <message>
        <source>Etikor 版式 (*.etl)</source>
        <translation>Etikor layouts (*.etl)</translation>
    </message>
    <message>
        <source>所有文件 (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>导出版式</source>
        <translation>Export Layout</translation>
    </message>
    <message>
        <source>导入版式</source>
        <translation>Import Layout</translation>
    </message>
    <message>
        <source>导入“%1”将替换现在的版式（纸张、标签尺寸、字体、标志、标题、条码、模板和文字块）。是否继续？</source>
        <translation>Importing &quot;%1&quot; replaces the present layout (paper, label sizes, font, logo, title, barcode, templates and text blocks). Go on?</translation>
    </message>
    <message>
        <source>无法把导入的版式保存到“%1”，现在的版式没有改变。</source>
        <translation>The imported layout could not be saved to &quot;%1&quot;; the present layout is unchanged.</translation>
    </message>
</context>
<context>
    <name>OptionNumber</name>
    <message>
        <source>%1 必须是 %2 到 %3 之间的整数：%4</source>
        <translation>%1 must be a whole number from %2 to %3: %4</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>标准输出</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>同名的文件夹已经存在。</source>
        <translation>A folder of that name already exists.</translation>
    </message>
    <message>
        <source>文件没有打开。</source>
        <translation>The file is not open.</translation>
    </message>
    <message>
        <source>无法写入文件“%1”：%2</source>
        <translation>The file &quot;%1&quot; cannot be written: %2</translation>
    </message>
    <message>
        <source>没有文件名。</source>
        <translation>No file name.</translation>
    </message>
    <message>
        <source>文件夹“%1”不存在。</source>
        <translation>The folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>“%1”不是文件夹。</source>
        <translation>&quot;%1&quot; is not a folder.</translation>
    </message>
</context>
<context>
    <name>PrintJob</name>
    <message>
        <source>找不到打印机“%1”。</source>
        <translation>The printer &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>打印机现在不接受新的作业。</source>
        <translation>The printer does not accept new jobs at the moment.</translation>
    </message>
    <message>
        <source>打印机“%1”没有接受打印作业：%2</source>
        <translation>The printer &quot;%1&quot; did not accept the print job: %2</translation>
    </message>
    <message>
        <source>原因：%1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>打印机“%1”已暂停，作业将在打印机恢复工作后打印。%2</source>
        <translation>The printer &quot;%1&quot; is paused; the job will print once it resumes. %2</translation>
    </message>
    <message>
        <source>打印机“%1”无法开始打印作业：无法创建临时文件。</source>
        <translation>The printer &quot;%1&quot; cannot start the print job: a temporary file cannot be created.</translation>
    </message>
    <message>
        <source>打印到打印机“%1”时第 %2 页出错。</source>
        <translation>Printing to the printer &quot;%1&quot; failed on page %2.</translation>
    </message>
    <message>
        <source>打印机“%1”无法开始打印作业。</source>
        <translation>The printer &quot;%1&quot; cannot start the print job.</translation>
    </message>
    <message>
        <source>已把 %1 页发送到打印机“%2”（作业 %3）</source>
        <translation>Sent %1 pages to the printer &quot;%2&quot; (job %3)</translation>
    </message>
</context>
<context>
    <name>PrintQueue</name>
    <message>
        <source>打印系统没有接受作业。</source>
        <translation>The print system did not accept the job.</translation>
    </message>
    <message>
        <source>无法读取作业文件：%1</source>
        <translation>Cannot read the job file: %1</translation>
    </message>
    <message>
        <source>作业没有完整送到打印系统。</source>
        <translation>The job did not reach the print system whole.</translation>
    </message>
    <message>
        <source>找不到打印机“%1”。</source>
        <translation>The printer &quot;%1&quot; was not found.</translation>
    </message>
</context>
<context>
    <name>PrinterSocket</name>
    <message>
        <source>连接被拒绝，这个端口上没有打印机在接收</source>
        <translation>connection refused: no printer is listening on that port</translation>
    </message>
    <message>
        <source>网络不可达</source>
        <translation>network unreachable</translation>
    </message>
    <message>
        <source>打印机断开了连接</source>
        <translation>the printer dropped the connection</translation>
    </message>
    <message>
        <source>“%1”不是打印机的网络地址；应写成 socket://主机[:端口]，IPv6 地址写在方括号里。</source>
        <translation>&quot;%1&quot; is not a printer&apos;s network address; write it as socket://host[:port], with an IPv6 address in brackets.</translation>
    </message>
    <message>
        <source>打印机 %1 没有应答：%2</source>
        <translation>The printer %1 does not answer: %2</translation>
    </message>
    <message>
        <source>发送到打印机 %1 时中断（%2）：已送出 %3 字节，共 %4 字节，标签没有打印完整。</source>
        <translation>Sending to the printer %1 broke off (%2): %3 of %4 bytes went out; the labels were not printed whole.</translation>
    </message>
    <message>
        <source>发送到打印机 %1 时中断（%2）：已送出 %3 字节，标签没有打印完整。</source>
        <translation>Sending to the printer %1 broke off (%2): %3 bytes went out; the labels were not printed whole.</translation>
    </message>
    <message>
        <source>%1 秒内没有找到主机“%2”</source>
        <translation>the host &quot;%2&quot; was not found within %1 seconds</translation>
    </message>
    <message>
        <source>找不到打印机 %1：%2</source>
        <translation>Cannot find the printer %1: %2</translation>
    </message>
    <message>
        <source>%1 秒内没有连接上</source>
        <translation>no connection within %1 seconds</translation>
    </message>
    <message>
        <source>无法连接到打印机 %1：%2</source>
        <translation>Cannot connect to the printer %1: %2</translation>
    </message>
    <message>
        <source>无法读取要发送的内容：%1</source>
        <translation>cannot read what is to be sent: %1</translation>
    </message>
    <message>
        <source>打印机 %1 秒内不再接收</source>
        <translation>the printer took nothing more for %1 seconds</translation>
    </message>
    <message>
        <source>无法读取要发送给打印机 %1 的文件：%2</source>
        <translation>Cannot read the file to send to the printer %1: %2</translation>
    </message>
</context>
<context>
    <name>ProgressLines</name>
    <message>
        <source>已完成 %1/%2 页
</source>
        <translation>%1/%2 pages done
</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>&amp;Options &gt;&gt;</source>
        <translation>&amp;Options &gt;&gt;</translation>
    </message>
</context>
<context>
    <name>RecordLabels</name>
    <message>
        <source>%1模板有误：%2</source>
        <translation>The %1 template is wrong: %2</translation>
    </message>
    <message>
        <source>标签内容</source>
        <translation>label text</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>title</translation>
    </message>
    <message>
        <source>条码</source>
        <translation>barcode</translation>
    </message>
    <message>
        <source>有 %1 处按数字格式印的单元格不是数字，已按原样印出。</source>
        <translation>%1 cells printed with a number format are not numbers; they were printed as they are.</translation>
    </message>
    <message>
        <source>文字块 %1 的</source>
        <translation>text block %1</translation>
    </message>
</context>
<context>
    <name>RecordQuantity</name>
    <message>
        <source>第 %1 行的份数“%2”太大：须小于 10^12。</source>
        <translation>The number of copies &quot;%2&quot; on line %1 is too large: it must be less than 10^12.</translation>
    </message>
    <message>
        <source>份数列“%1”有 %2 条记录的份数为空或不是整数，各印 1 份；第一条在第 %3 行。</source>
        <translation>In the copies column &quot;%1&quot;, %2 records have an empty or non-whole number of copies and are printed once each; the first is on line %3.</translation>
    </message>
</context>
<context>
    <name>RecordTable</name>
    <message>
        <source>“%1”中%2：%3 行，第一处在第 %4 行。</source>
        <translation>In &quot;%1&quot;, %2: %3 lines, the first on line %4.</translation>
    </message>
    <message>
        <source>打开文件失败！“%1”：%2</source>
        <translation>The file could not be opened! &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>“%1”太大：解码后达到 4 GiB。</source>
        <translation>&quot;%1&quot; is too large: decoded, it reaches 4 GiB.</translation>
    </message>
    <message>
        <source>跳过了空行</source>
        <translation>empty lines were skipped</translation>
    </message>
    <message>
        <source>含有空字符（NUL），已去掉</source>
        <translation>NUL characters were removed</translation>
    </message>
    <message>
        <source>有单元格达到 1 MiB，已留空</source>
        <translation>cells of 1 MiB or more were left empty</translation>
    </message>
    <message>
        <source>引号未闭合，单元格读到了文件末尾</source>
        <translation>an unclosed quote made a cell run to the end of the file</translation>
    </message>
    <message>
        <source>内存不足！</source>
        <translation>Out of memory!</translation>
    </message>
    <message>
        <source>有的行单元格比第一行少，缺的按空白读</source>
        <translation>lines with fewer cells than the first had the missing ones read as empty</translation>
    </message>
    <message>
        <source>有的行单元格比第一行多，多出的按位置成列</source>
        <translation>lines with more cells than the first had the extra ones made columns by position</translation>
    </message>
    <message>
        <source>“%1”只有表头，没有数据行。</source>
        <translation>&quot;%1&quot; has only a header and no data lines.</translation>
    </message>
</context>
<context>
    <name>RecordTemplate</name>
    <message>
        <source>模板第 %1 个字符处：%2</source>
        <translation>At character %1 of the template: %2</translation>
    </message>
    <message>
        <source>模板太长：超过 %1 个字符。</source>
        <translation>The template is too long: more than %1 characters.</translation>
    </message>
    <message>
        <source>${…} 里不能再有 $：字段不嵌套。</source>
        <translation>No $ may stand inside ${…}: fields do not nest.</translation>
    </message>
    <message>
        <source>${ 没有配对的 }。</source>
        <translation>${ has no matching }.</translation>
    </message>
    <message>
        <source>字段 ${} 没有列名。</source>
        <translation>The field ${} has no column name.</translation>
    </message>
    <message>
        <source>“%1”：日期后只能加减天数，如 ${日期+30}。</source>
        <translation>&quot;%1&quot;: only days may be added to or taken from the date, as in ${日期+30}.</translation>
    </message>
    <message>
        <source>表中没有第 %1 列（共 %2 列）。</source>
        <translation>The table has no column %1 (it has %2).</translation>
    </message>
    <message>
        <source>表中没有名为“%1”的列。</source>
        <translation>The table has no column named &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>不认识的数字格式“%1”（可用 %d、%.2f、%06d、%&apos;.2f）。</source>
        <translation>Unknown number format &quot;%1&quot; (use %d, %.2f, %06d or %&apos;.2f).</translation>
    </message>
</context>
<context>
    <name>RecordText</name>
    <message>
        <source>无法读取。</source>
        <translation>It cannot be read.</translation>
    </message>
    <message>
        <source>内存不足！</source>
        <translation>Out of memory!</translation>
    </message>
    <message>
        <source>文件变短了。</source>
        <translation>The file became shorter.</translation>
    </message>
</context>
<context>
    <name>RecordsDocument</name>
    <message>
        <source>“%1”中没有份数列“%2”。</source>
        <translation>&quot;%1&quot; has no copies column &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>ScriptCommands</name>
    <message>
        <source>按现在的尺寸，一页放不下一个标签；导出的是一张空白页。</source>
        <translation>At the present sizes not one label fits on a sheet; a blank page was exported.</translation>
    </message>
    <message>
        <source>写入标准输出失败。</source>
        <translation>Writing to standard output failed.</translation>
    </message>
    <message>
        <source>--records 一次读一个数据表，这里给了 %1 个文件。</source>
        <translation>--records reads one table at a time; %1 files were given.</translation>
    </message>
    <message>
        <source>--columns 一次读一个数据表，这里给了 %1 个文件。</source>
        <translation>--columns reads one table at a time; %1 files were given.</translation>
    </message>
</context>
<context>
    <name>SheetChoice</name>
    <message>
        <source>%1记为 %2 毫米（实际 %3 毫米）</source>
        <translation>%1 stored as %2 mm (actually %3 mm)</translation>
    </message>
    <message>
        <source>
相近的标签纸：
  </source>
        <translation>
Similar label sheets:
  </translation>
    </message>
    <message>
        <source>标签宽度</source>
        <translation>the label width</translation>
    </message>
    <message>
        <source>标签高度</source>
        <translation>the label height</translation>
    </message>
    <message>
        <source>按 Etikor 的排列规则，间距和偏移略有调整；标签位置相差不到 %1 毫米。</source>
        <translation>By Etikor&apos;s layout rule the gaps and offsets were adjusted slightly; the labels move by less than %1 mm.</translation>
    </message>
    <message>
        <source>按 Etikor 的排列规则，%1；标签位置不变。</source>
        <translation>By Etikor&apos;s layout rule, %1; the labels stay where they are.</translation>
    </message>
    <message>
        <source>找不到标签纸“%1”。</source>
        <translation>No label sheet &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>标签纸“%1”不能使用：%2。</source>
        <translation>The label sheet &quot;%1&quot; cannot be used: %2.</translation>
    </message>
    <message>
        <source>无法按 Etikor 的排列规则排出</source>
        <translation>it cannot be laid out by Etikor&apos;s layout rule</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>SheetExport</name>
    <message>
        <source>纸张尺寸无效（%1 × %2 毫米）。</source>
        <translation>Invalid paper size (%1 × %2 mm).</translation>
    </message>
    <message>
        <source>图像太大（%1 × %2 像素）：一页最多 %3 百万像素，请降低分辨率（现在是 %4 dpi）。</source>
        <translation>The image is too large (%1 × %2 pixels): a page may have at most %3 megapixels. Lower the resolution (now %4 dpi).</translation>
    </message>
    <message>
        <source>纸张尺寸（%1 × %2 毫米）超出 PDF 页面的范围：每边须在 1.06 到 5080 毫米之间。</source>
        <translation>The paper size (%1 × %2 mm) is beyond what a PDF page allows: each side must be from 1.06 to 5080 mm.</translation>
    </message>
    <message>
        <source>无法开始绘制 PDF。</source>
        <translation>The PDF cannot be started.</translation>
    </message>
    <message>
        <source>无法开始新的一页。</source>
        <translation>A new page cannot be started.</translation>
    </message>
    <message>
        <source>无法完成 PDF。</source>
        <translation>The PDF cannot be finished.</translation>
    </message>
    <message>
        <source>纸张（%1 × %2 毫米）在 %3 dpi 下不足一个像素。</source>
        <translation>The paper (%1 × %2 mm) is less than one pixel at %3 dpi.</translation>
    </message>
    <message>
        <source>内存不足，无法容纳 %1 × %2 像素的图像。</source>
        <translation>Not enough memory for an image of %1 × %2 pixels.</translation>
    </message>
</context>
<context>
    <name>SheetFilePattern</name>
    <message>
        <source>文件名模式“%1”以单独的 % 结尾；百分号本身要写成 %%。</source>
        <translation>The file name pattern &quot;%1&quot; ends in a lone %; write a percent sign itself as %%.</translation>
    </message>
    <message>
        <source>文件名模式“%1”中有不支持的“%%2”：只能有一个 %d（页码），百分号本身写成 %%。</source>
        <translation>The file name pattern &quot;%1&quot; holds &quot;%%2&quot;, which is not supported: it may have one %d (the page number), and a percent sign itself is written %%.</translation>
    </message>
    <message>
        <source>文件名模式“%1”中必须恰好有一个 %d（页码），现在有 %2 个。</source>
        <translation>The file name pattern &quot;%1&quot; must hold exactly one %d (the page number); it has %2.</translation>
    </message>
</context>
<context>
    <name>SheetLibrary</name>
    <message>
        <source>设置文件中的标签纸</source>
        <translation>the label sheets in the settings file</translation>
    </message>
    <message>
        <source>标签纸文件%1中有 %2 项无法读取，已跳过。第一项：%3</source>
        <translation>%2 entries in the label sheet file %1 cannot be read and were skipped. The first: %3</translation>
    </message>
    <message>
        <source>无法读取标签纸文件%1：%2</source>
        <translation>The label sheet file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>文件太大（超过 %1 MB）</source>
        <translation>the file is too large (over %1 MB)</translation>
    </message>
    <message>
        <source>不是 gLabels 模板文件</source>
        <translation>not a gLabels template file</translation>
    </message>
    <message>
        <source>所对应的型号 %1 %2 未找到</source>
        <translation>the part it stands for, %1 %2, was not found</translation>
    </message>
    <message>
        <source>排列规则有误：有标签排到了纸外</source>
        <translation>the arrangement is wrong: labels fall off the paper</translation>
    </message>
    <message>
        <source>无法按 Etikor 的排列规则排出 %1×%2 个标签</source>
        <translation>%1×%2 labels cannot be laid out by Etikor&apos;s arrangement rule</translation>
    </message>
</context>
<context>
    <name>SheetListing</name>
    <message>
        <source>卷纸 %1 mm</source>
        <translation>roll %1 mm</translation>
    </message>
    <message>
        <source>	不可用：</source>
        <translation>	unusable: </translation>
    </message>
    <message>
        <source>连续卷纸 %1 mm</source>
        <translation>continuous roll %1 mm</translation>
    </message>
</context>
<context>
    <name>SheetPlanOptions</name>
    <message>
        <source>--start 后面缺少标签位置。</source>
        <translation>--start is missing the label place.</translation>
    </message>
    <message>
        <source>--copies 后面缺少份数。</source>
        <translation>--copies is missing the number of copies.</translation>
    </message>
    <message>
        <source>--start %1 超出了一张纸的标签数：每张纸只有 %2 个标签位置。</source>
        <translation>--start %1 is beyond the labels of a sheet: a sheet has only %2 label places.</translation>
    </message>
    <message>
        <source>--start %1 不能用于卷标：卷标从打印机上的下一个标签开始打印，没有可跳过的位置。</source>
        <translation>--start %1 cannot be used on a roll: a roll prints from the next label at the printer, there is nothing to skip.</translation>
    </message>
</context>
<context>
    <name>SheetPrinting</name>
    <message>
        <source>打印机“%1”以 %2 打印整个作业，不能只打印其中几页。请选择打印全部页面，或用“从第 N 个标签开始”和“每个标签份数”选择标签。</source>
        <translation>The printer &quot;%1&quot; prints the whole job in %2; it cannot print only some pages of it. Choose to print all pages, or choose the labels with &quot;Start at label N&quot; and &quot;Copies of each label&quot;.</translation>
    </message>
    <message>
        <source>标签页宽 %1 毫米，超过打印机“%2”能打印的最大宽度 %3 毫米，没有打印。</source>
        <translation>The label page is %1 mm wide, wider than the widest paper the printer &quot;%2&quot; can print, %3 mm; nothing was printed.</translation>
    </message>
    <message>
        <source>标签页 %1 × %2 毫米，小于打印机“%3”能打印的最小纸张 %4 × %5 毫米，没有打印。</source>
        <translation>The label page is %1 × %2 mm, smaller than the smallest paper the printer &quot;%3&quot; can print, %4 × %5 mm; nothing was printed.</translation>
    </message>
    <message>
        <source>打印机“%1”没有 %2 × %3 毫米的纸张，也不接受自定义尺寸，没有打印。</source>
        <translation>The printer &quot;%1&quot; has no %2 × %3 mm paper and takes no custom sizes; nothing was printed.</translation>
    </message>
    <message>
        <source>标签页在打印机“%1”的分辨率下不足一个点，没有打印。</source>
        <translation>At the resolution of printer “%1” the label page comes to less than one dot; nothing was printed.</translation>
    </message>
</context>
<context>
    <name>StockSheet</name>
    <message>
        <source>纸张尺寸无效</source>
        <translation>invalid paper size</translation>
    </message>
    <message>
        <source>标签尺寸无效</source>
        <translation>invalid label size</translation>
    </message>
    <message>
        <source>标签数目无效（每张 1 至 %1 个）</source>
        <translation>invalid number of labels (1 to %1 per sheet)</translation>
    </message>
    <message>
        <source>标签位置无效</source>
        <translation>invalid label position</translation>
    </message>
</context>
<context>
    <name>TextBlockPainter</name>
    <message>
        <source>%1 个标签的文字块在最小字号下仍放不下，超出部分已裁去；第一个是第 %2 个标签。</source>
        <translation>On %1 labels a text block does not fit even at its smallest size; what does not fit is cut off. The first is label %2.</translation>
    </message>
</context>
<context>
    <name>TextBlocks</name>
    <message>
        <source>长度须是 %1 到 %2 毫米之间的数</source>
        <translation>a length must be a number from %1 to %2 mm</translation>
    </message>
    <message>
        <source>字号须大于 0 且不大于 %1 磅</source>
        <translation>a font size must be above 0 and at most %1 pt</translation>
    </message>
    <message>
        <source>须是 0 或 1</source>
        <translation>must be 0 or 1</translation>
    </message>
    <message>
        <source>颜色须写作 #rrggbb</source>
        <translation>a colour is written #rrggbb</translation>
    </message>
    <message>
        <source>须是 left、center 或 right</source>
        <translation>must be left, center or right</translation>
    </message>
    <message>
        <source>须是 top、middle 或 bottom</source>
        <translation>must be top, middle or bottom</translation>
    </message>
    <message>
        <source>须是 0、90、180 或 270</source>
        <translation>must be 0, 90, 180 or 270</translation>
    </message>
    <message>
        <source>须是 wrap 或 line</source>
        <translation>must be wrap or line</translation>
    </message>
    <message>
        <source>没有这一项</source>
        <translation>no such field</translation>
    </message>
</context>
<context>
    <name>ThermalExport</name>
    <message>
        <source>内存不足，无法容纳 %1 × %2 点的标签。</source>
        <translation>Not enough memory for a label of %1 × %2 dots.</translation>
    </message>
    <message>
        <source>标签（%1 × %2 毫米）在 %3 dpi 下每边须多于一个点，这样的标签印不出来。</source>
        <translation>The label (%1 × %2 mm) needs more than one dot a side at %3 dpi; such a label cannot be printed.</translation>
    </message>
    <message>
        <source>标签太大（%1 × %2 点）：一页最多 %3 百万点，请降低分辨率（现在是 %4 dpi）。</source>
        <translation>The label is too large (%1 × %2 dots): a page may have at most %3 million dots. Lower the resolution (now %4 dpi).</translation>
    </message>
    <message>
        <source>无法写出给标签打印机的数据：%1</source>
        <translation>Cannot write the label printer&apos;s data: %1</translation>
    </message>
</context>
<context>
    <name>ThermalPrinting</name>
    <message>
        <source>无法写出给打印机“%1”的作业：%2</source>
        <translation>Cannot write the job for the printer &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>已把 %1 字节的标签发送到打印机 %2</source>
        <translation>Sent %1 bytes of labels to the printer %2</translation>
    </message>
    <message>
        <source>已把标签发送到打印机“%1”（作业 %2）</source>
        <translation>Sent the labels to the printer &quot;%1&quot; (job %2)</translation>
    </message>
</context>
<context>
    <name>UserSheets</name>
    <message>
        <source>[%1] %2：%3</source>
        <translation>[%1] %2: %3</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>未知的选项：%1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>没有可用的图形显示（DISPLAY 与 WAYLAND_DISPLAY 均未设置）。不需要窗口的命令见 etikor --help。</source>
        <translation>No graphical display is available (neither DISPLAY nor WAYLAND_DISPLAY is set). For the commands that need no window, see etikor --help.</translation>
    </message>
</context>
</TS>
