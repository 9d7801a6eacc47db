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
</TS>
