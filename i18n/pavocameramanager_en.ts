<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>QObject</name>
    <message>
        <source>설정을 불러오지 못해 기본값으로 시작합니다.</source>
        <translation>Settings load failed; using defaults.</translation>
    </message>
    <message>
        <source>번역 파일을 찾지 못했습니다: %1</source>
        <translation>Translation file not found: %1</translation>
    </message>
    <message>
        <source>설정을 저장하지 못했습니다.</source>
        <translation>Settings could not be saved.</translation>
    </message>
</context>
</TS>
