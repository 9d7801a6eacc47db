<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Mellowdeck</name>
    <message>
        <source>wav/mid/mp3/wma 音声メディア</source>
        <translation>wav/mid/mp3/wma audio media</translation>
    </message>
    <message>
        <source>avi/wmv 映像メディア</source>
        <translation>avi/wmv video media</translation>
    </message>
    <message>
        <source>ファイル %1 を作成できません</source>
        <translation>The file %1 cannot be created.</translation>
    </message>
    <message>
        <source>ファイル %1 は開けません</source>
        <translation>The file %1 cannot be opened.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>リスト内を検索</source>
        <translation>find in the list</translation>
    </message>
    <message>
        <source>Return または F3 で次の項目へ、Shift+Return または Shift+F3 で前の項目へ。Esc で閉じます。</source>
        <translation>Return or F3 goes to the next entry found, Shift+Return or Shift+F3 to the one before. Esc closes the field.</translation>
    </message>
    <message>
        <source>ファイル名やパスの一部</source>
        <translation>part of a file name or path</translation>
    </message>
    <message>
        <source>バッファリング中 %1%</source>
        <translation>Buffering %1%</translation>
    </message>
</context>
</TS>
