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
    <message>
        <source>카메라 등록이 해제되었습니다.</source>
        <translation>Camera unregistered.</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 등록을 해제할 수 없습니다.</source>
        <translation>녹화 중에는 카메라 등록을 해제할 수 없습니다.</translation>
    </message>
    <message>
        <source>무선 카메라는 최대 1대까지 등록할 수 있습니다.</source>
        <translation>Only one wireless camera can be registered.</translation>
    </message>
    <message>
        <source>이미 등록된 카메라입니다.</source>
        <translation>Camera already registered.</translation>
    </message>
    <message>
        <source>다른 등록 카메라가 이미 이 장치를 사용합니다.</source>
        <translation>Another registered camera already uses this device.</translation>
    </message>
    <message>
        <source>시리얼 번호를 입력하세요.</source>
        <translation>Enter a serial number.</translation>
    </message>
    <message>
        <source>시리얼 번호에는 공백을 넣을 수 없습니다.</source>
        <translation>Serial number cannot contain spaces.</translation>
    </message>
    <message>
        <source>시리얼 번호는 숫자만 입력할 수 있습니다.</source>
        <translation>Serial number can contain digits only.</translation>
    </message>
    <message>
        <source>시리얼 번호는 %1자 이내로 입력하세요.</source>
        <translation>Serial number must be at most %1 characters.</translation>
    </message>
    <message>
        <source>시리얼 번호가 너무 깁니다.</source>
        <translation>Serial number is too long.</translation>
    </message>
    <message>
        <source>이미 등록된 시리얼 번호입니다.</source>
        <translation>This serial number is already registered.</translation>
    </message>
    <message>
        <source>KRT310은 유선으로만 등록할 수 있습니다.</source>
        <translation>KRT310 can only be registered as a wired camera.</translation>
    </message>
    <message>
        <source>올바른 RTSP 주소를 입력하세요.</source>
        <translation>Enter a valid RTSP address.</translation>
    </message>
    <message>
        <source>이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.</source>
        <translation>이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.</translation>
    </message>
    <message>
        <source>카메라 이름을 가져오지 못했습니다.</source>
        <translation>Could not fetch the camera name.</translation>
    </message>
    <message>
        <source>무선 카메라에 연결하지 못했습니다. 네트워크를 확인한 뒤 다시 시도하세요.</source>
        <translation>Could not reach the wireless camera. Check the network and try again.</translation>
    </message>
    <message>
        <source>카메라가 모델 이름을 반환하지 않았습니다.</source>
        <translation>The camera did not return a model name.</translation>
    </message>
    <message>
        <source>카메라에서 이름 정보를 읽지 못했습니다.</source>
        <translation>Could not read name information from the camera.</translation>
    </message>
    <message>
        <source>카메라 이름은 %1자 이내로 입력하세요.</source>
        <translation>Camera name must be at most %1 characters.</translation>
    </message>
    <message>
        <source>폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.</source>
        <translation>The name contains characters that cannot be used in a folder name.</translation>
    </message>
    <message>
        <source>카메라 이름이 비어 있습니다.</source>
        <translation>Camera name is empty.</translation>
    </message>
    <message>
        <source>이미 사용 중인 카메라 이름입니다.</source>
        <translation>This camera name is already in use.</translation>
    </message>
    <message>
        <source>무선 카메라가 등록되었습니다.</source>
        <translation>Wireless camera registered.</translation>
    </message>
    <message>
        <source>카메라가 등록되었습니다. (%1)</source>
        <translation>Camera registered. (%1)</translation>
    </message>
    <message>
        <source>장치 식별자가 없어 등록할 수 없습니다.</source>
        <translation>Cannot register: missing device identity.</translation>
    </message>
    <message>
        <source>카메라 모델(KRT310 / KRT510 / ZQ4+)을 선택하세요.</source>
        <translation>Select a camera model (KRT310 / KRT510 / ZQ4+).</translation>
    </message>
    <message>
        <source>장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.</source>
        <translation>Wait until device identification finishes, then register again.</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 이름을 변경할 수 없습니다.</source>
        <translation>Cannot rename the camera while recording.</translation>
    </message>
    <message>
        <source>새 장치 식별자가 비어 있습니다.</source>
        <translation>New device identity is empty.</translation>
    </message>
    <message>
        <source>카메라 장치가 다시 배정되었습니다.</source>
        <translation>The camera was reassigned to this device.</translation>
    </message>
    <message>
        <source>이미 연결된 카메라입니다.</source>
        <translation>This camera is already connected.</translation>
    </message>
    <message>
        <source>등록된 카메라가 아닙니다.</source>
        <translation>This is not a registered camera.</translation>
    </message>
    <message>
        <source>등록된 유선 카메라가 없습니다.</source>
        <translation>No registered wired camera found.</translation>
    </message>
    <message>
        <source>카메라가 다시 연결되었습니다.</source>
        <translation>Camera reconnected.</translation>
    </message>
    <message>
        <source>장치를 찾을 수 없습니다</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>입력한 S/N가 선택한 카메라와 일치하지 않습니다.</source>
        <translation>The serial number does not match the selected camera.</translation>
    </message>
</context>
<context>
    <name>pavo::app::CameraRegistry</name>
    <message>
        <source>무선 카메라</source>
        <translation>Wireless camera</translation>
    </message>
    <message>
        <source>유선 카메라</source>
        <translation>Wired camera</translation>
    </message>
</context>
<context>
    <name>CloseIconButton</name>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ConnectionTypeBadge</name>
    <message>
        <source>무선</source>
        <translation>Wireless</translation>
    </message>
    <message>
        <source>유선</source>
        <translation>Wired</translation>
    </message>
</context>
</TS>
