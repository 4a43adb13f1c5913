<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="ko_KR">
<context>
    <name>QObject</name>
    <message>
        <source>설정을 불러오지 못해 기본값으로 시작합니다.</source>
        <translation>설정을 불러오지 못해 기본값으로 시작합니다.</translation>
    </message>
    <message>
        <source>번역 파일을 찾지 못했습니다: %1</source>
        <translation>번역 파일을 찾지 못했습니다: %1</translation>
    </message>
    <message>
        <source>설정을 저장하지 못했습니다.</source>
        <translation>설정을 저장하지 못했습니다.</translation>
    </message>
    <message>
        <source>카메라 등록이 해제되었습니다.</source>
        <translation>카메라 등록이 해제되었습니다.</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 등록을 해제할 수 없습니다.</source>
        <translation>녹화 중에는 카메라 등록을 해제할 수 없습니다.</translation>
    </message>
    <message>
        <source>무선 카메라는 최대 1대까지 등록할 수 있습니다.</source>
        <translation>무선 카메라는 최대 1대까지 등록할 수 있습니다.</translation>
    </message>
    <message>
        <source>이미 등록된 카메라입니다.</source>
        <translation>이미 등록된 카메라입니다.</translation>
    </message>
    <message>
        <source>다른 등록 카메라가 이미 이 장치를 사용합니다.</source>
        <translation>다른 등록 카메라가 이미 이 장치를 사용합니다.</translation>
    </message>
    <message>
        <source>시리얼 번호를 입력하세요.</source>
        <translation>시리얼 번호를 입력하세요.</translation>
    </message>
    <message>
        <source>시리얼 번호에는 공백을 넣을 수 없습니다.</source>
        <translation>시리얼 번호에는 공백을 넣을 수 없습니다.</translation>
    </message>
    <message>
        <source>시리얼 번호는 숫자만 입력할 수 있습니다.</source>
        <translation>시리얼 번호는 숫자만 입력할 수 있습니다.</translation>
    </message>
    <message>
        <source>시리얼 번호는 %1자 이내로 입력하세요.</source>
        <translation>시리얼 번호는 %1자 이내로 입력하세요.</translation>
    </message>
    <message>
        <source>시리얼 번호가 너무 깁니다.</source>
        <translation>시리얼 번호가 너무 깁니다.</translation>
    </message>
    <message>
        <source>이미 등록된 시리얼 번호입니다.</source>
        <translation>이미 등록된 시리얼 번호입니다.</translation>
    </message>
    <message>
        <source>KRT310은 유선으로만 등록할 수 있습니다.</source>
        <translation>KRT310은 유선으로만 등록할 수 있습니다.</translation>
    </message>
    <message>
        <source>올바른 RTSP 주소를 입력하세요.</source>
        <translation>올바른 RTSP 주소를 입력하세요.</translation>
    </message>
    <message>
        <source>이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.</source>
        <translation>이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.</translation>
    </message>
    <message>
        <source>카메라 이름을 가져오지 못했습니다.</source>
        <translation>카메라 이름을 가져오지 못했습니다.</translation>
    </message>
    <message>
        <source>무선 카메라에 연결하지 못했습니다. 네트워크를 확인한 뒤 다시 시도하세요.</source>
        <translation>무선 카메라에 연결하지 못했습니다. 네트워크를 확인한 뒤 다시 시도하세요.</translation>
    </message>
    <message>
        <source>카메라가 모델 이름을 반환하지 않았습니다.</source>
        <translation>카메라가 모델 이름을 반환하지 않았습니다.</translation>
    </message>
    <message>
        <source>카메라에서 이름 정보를 읽지 못했습니다.</source>
        <translation>카메라에서 이름 정보를 읽지 못했습니다.</translation>
    </message>
    <message>
        <source>카메라 이름은 %1자 이내로 입력하세요.</source>
        <translation>카메라 이름은 %1자 이내로 입력하세요.</translation>
    </message>
    <message>
        <source>폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.</source>
        <translation>폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.</translation>
    </message>
    <message>
        <source>카메라 이름이 비어 있습니다.</source>
        <translation>카메라 이름이 비어 있습니다.</translation>
    </message>
    <message>
        <source>이미 사용 중인 카메라 이름입니다.</source>
        <translation>이미 사용 중인 카메라 이름입니다.</translation>
    </message>
    <message>
        <source>무선 카메라가 등록되었습니다.</source>
        <translation>무선 카메라가 등록되었습니다.</translation>
    </message>
    <message>
        <source>카메라가 등록되었습니다. (%1)</source>
        <translation>카메라가 등록되었습니다. (%1)</translation>
    </message>
    <message>
        <source>장치 식별자가 없어 등록할 수 없습니다.</source>
        <translation>장치 식별자가 없어 등록할 수 없습니다.</translation>
    </message>
    <message>
        <source>카메라 모델(KRT310 / KRT510 / ZQ4+)을 선택하세요.</source>
        <translation>카메라 모델(KRT310 / KRT510 / ZQ4+)을 선택하세요.</translation>
    </message>
    <message>
        <source>장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.</source>
        <translation>장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 이름을 변경할 수 없습니다.</source>
        <translation>녹화 중에는 카메라 이름을 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>새 장치 식별자가 비어 있습니다.</source>
        <translation>새 장치 식별자가 비어 있습니다.</translation>
    </message>
    <message>
        <source>카메라 장치가 다시 배정되었습니다.</source>
        <translation>카메라 장치가 다시 배정되었습니다.</translation>
    </message>
    <message>
        <source>이미 연결된 카메라입니다.</source>
        <translation>이미 연결된 카메라입니다.</translation>
    </message>
    <message>
        <source>등록된 카메라가 아닙니다.</source>
        <translation>등록된 카메라가 아닙니다.</translation>
    </message>
    <message>
        <source>등록된 유선 카메라가 없습니다.</source>
        <translation>등록된 유선 카메라가 없습니다.</translation>
    </message>
    <message>
        <source>카메라가 다시 연결되었습니다.</source>
        <translation>카메라가 다시 연결되었습니다.</translation>
    </message>
    <message>
        <source>장치를 찾을 수 없습니다</source>
        <translation>장치를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>입력한 S/N가 선택한 카메라와 일치하지 않습니다.</source>
        <translation>입력한 S/N가 선택한 카메라와 일치하지 않습니다.</translation>
    </message>
</context>
<context>
    <name>pavo::app::CameraRegistry</name>
    <message>
        <source>무선 카메라</source>
        <translation>무선 카메라</translation>
    </message>
    <message>
        <source>유선 카메라</source>
        <translation>유선 카메라</translation>
    </message>
</context>
<context>
    <name>CloseIconButton</name>
    <message>
        <source>닫기</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>ConnectionTypeBadge</name>
    <message>
        <source>무선</source>
        <translation>무선</translation>
    </message>
    <message>
        <source>유선</source>
        <translation>유선</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>카메라 이름 변경</source>
        <translation>카메라 이름 변경</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>새 카메라 이름</source>
        <translation>새 카메라 이름</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 이름을 변경할 수 없습니다.</source>
        <translation>녹화 중에는 카메라 이름을 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>이 카메라는 더 이상 등록되어 있지 않습니다.</source>
        <translation>이 카메라는 더 이상 등록되어 있지 않습니다.</translation>
    </message>
    <message>
        <source>녹화를 시작할 수 없습니다</source>
        <translation>녹화를 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>이 PC에서 사용할 수 있는 H.264 영상 인코더를 찾지 못했습니다. 녹화에는 인코더가 반드시 필요합니다.

다음을 확인해 주세요.
· 그래픽 드라이버를 최신 버전으로 업데이트
· 문제가 계속되면 진단 로그와 함께 support@example.com 로 문의

이 상태는 정상적인 설치에서는 발생하지 않습니다.</source>
        <translation>이 PC에서 사용할 수 있는 H.264 영상 인코더를 찾지 못했습니다. 녹화에는 인코더가 반드시 필요합니다.

다음을 확인해 주세요.
· 그래픽 드라이버를 최신 버전으로 업데이트
· 문제가 계속되면 진단 로그와 함께 support@example.com 로 문의

이 상태는 정상적인 설치에서는 발생하지 않습니다.</translation>
    </message>
    <message>
        <source>1분할로 전환</source>
        <translation>1분할로 전환</translation>
    </message>
    <message>
        <source>전환</source>
        <translation>전환</translation>
    </message>
    <message>
        <source>슬롯 2 녹화가 종료됩니다. 1분할로 바꿀까요?</source>
        <translation>슬롯 2 녹화가 종료됩니다. 1분할로 바꿀까요?</translation>
    </message>
    <message>
        <source>등록 해제</source>
        <translation>등록 해제</translation>
    </message>
    <message>
        <source>이 카메라 등록을 해제할까요?</source>
        <translation>이 카메라 등록을 해제할까요?</translation>
    </message>
    <message>
        <source>저장 공간 부족</source>
        <translation>저장 공간 부족</translation>
    </message>
    <message>
        <source>저장 공간이 부족해 녹화를 멈췄습니다.</source>
        <translation>저장 공간이 부족해 녹화를 멈췄습니다.</translation>
    </message>
    <message>
        <source>저장 공간이 부족해 녹화 파일을 저장하지 못했습니다.</source>
        <translation>저장 공간이 부족해 녹화 파일을 저장하지 못했습니다.</translation>
    </message>
    <message>
        <source>카메라 네트워크 이름 변경</source>
        <translation>카메라 네트워크 이름 변경</translation>
    </message>
    <message>
        <source>새 네트워크 이름: %1</source>
        <translation>새 네트워크 이름: %1</translation>
    </message>
    <message>
        <source>카메라 등록이 해제되었습니다. 카메라가 재시작되면 새 이름으로 다시 등록하세요.</source>
        <translation>카메라 등록이 해제되었습니다. 카메라가 재시작되면 새 이름으로 다시 등록하세요.</translation>
    </message>
    <message>
        <source>카메라 등록을 해제하지 못했습니다. 카메라 목록에서 등록을 해제한 뒤 새 이름으로 다시 등록하세요.</source>
        <translation>카메라 등록을 해제하지 못했습니다. 카메라 목록에서 등록을 해제한 뒤 새 이름으로 다시 등록하세요.</translation>
    </message>
    <message>
        <source>카메라 네트워크 설정</source>
        <translation>카메라 네트워크 설정</translation>
    </message>
    <message>
        <source>카메라: %1</source>
        <translation>카메라: %1</translation>
    </message>
    <message>
        <source>네트워크 이름(SSID)을 변경하지 못했습니다.</source>
        <translation>네트워크 이름(SSID)을 변경하지 못했습니다.</translation>
    </message>
    <message>
        <source>Wi-Fi 채널을 변경하지 못했습니다.</source>
        <translation>Wi-Fi 채널을 변경하지 못했습니다.</translation>
    </message>
    <message>
        <source>Wi-Fi 채널이 적용되었습니다. 카메라가 재시작됩니다.</source>
        <translation>Wi-Fi 채널이 적용되었습니다. 카메라가 재시작됩니다.</translation>
    </message>
    <message>
        <source>슬롯 %1 · %2</source>
        <translation>슬롯 %1 · %2</translation>
    </message>
    <message>
        <source>PAVO Camera Manager</source>
        <translation>PAVO Camera Manager</translation>
    </message>
    <message>
        <source>S/N %1</source>
        <translation>S/N %1</translation>
    </message>
    <message>
        <source>녹화 저장 폴더 선택</source>
        <translation>녹화 저장 폴더 선택</translation>
    </message>
    <message>
        <source>PAVO</source>
        <translation>PAVO</translation>
    </message>
    <message>
        <source>Camera Manager</source>
        <translation>Camera Manager</translation>
    </message>
    <message>
        <source>1분할</source>
        <translation>1분할</translation>
    </message>
    <message>
        <source>2분할</source>
        <translation>2분할</translation>
    </message>
    <message>
        <source>언어 선택</source>
        <translation>언어 선택</translation>
    </message>
    <message>
        <source>카메라</source>
        <translation>카메라</translation>
    </message>
    <message>
        <source>재연결</source>
        <translation>재연결</translation>
    </message>
    <message>
        <source>인식된 USB 카메라를 S/N로 재연결</source>
        <translation>인식된 USB 카메라를 S/N로 재연결</translation>
    </message>
    <message>
        <source>재연결할 카메라가 없습니다</source>
        <translation>재연결할 카메라가 없습니다</translation>
    </message>
    <message>
        <source>등록</source>
        <translation>등록</translation>
    </message>
    <message>
        <source>카메라 등록</source>
        <translation>카메라 등록</translation>
    </message>
    <message>
        <source>연결 방식과 모델을 선택해 카메라를 등록합니다</source>
        <translation>연결 방식과 모델을 선택해 카메라를 등록합니다</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>해제</source>
        <translation>해제</translation>
    </message>
    <message>
        <source>녹화 저장 경로</source>
        <translation>녹화 저장 경로</translation>
    </message>
    <message>
        <source>폴더 열기</source>
        <translation>폴더 열기</translation>
    </message>
    <message>
        <source>폴더 변경</source>
        <translation>폴더 변경</translation>
    </message>
    <message>
        <source>탐색된 장치를 등록하세요</source>
        <translation>탐색된 장치를 등록하세요</translation>
    </message>
    <message>
        <source>연결된 카메라가 없습니다</source>
        <translation>연결된 카메라가 없습니다</translation>
    </message>
    <message>
        <source>왼쪽 [등록]에서 연결 방식과 모델을 선택하세요.</source>
        <translation>왼쪽 [등록]에서 연결 방식과 모델을 선택하세요.</translation>
    </message>
    <message>
        <source>장치 패널 접기</source>
        <translation>장치 패널 접기</translation>
    </message>
    <message>
        <source>장치 패널 펼치기</source>
        <translation>장치 패널 펼치기</translation>
    </message>
    <message>
        <source>카메라 Wi-Fi 비밀번호</source>
        <translation>카메라 Wi-Fi 비밀번호</translation>
    </message>
    <message>
        <source>대상 Wi-Fi: %1</source>
        <translation>대상 Wi-Fi: %1</translation>
    </message>
    <message>
        <source>카메라 Wi-Fi 이름이 없습니다. PC에서 해당 카메라 Wi-Fi에 직접 연결하세요. 미리보기가 성공하면 복구됩니다.</source>
        <translation>카메라 Wi-Fi 이름이 없습니다. PC에서 해당 카메라 Wi-Fi에 직접 연결하세요. 미리보기가 성공하면 복구됩니다.</translation>
    </message>
    <message>
        <source>초기 비밀번호: %1</source>
        <translation>초기 비밀번호: %1</translation>
    </message>
    <message>
        <source>비밀번호 표시</source>
        <translation>비밀번호 표시</translation>
    </message>
    <message>
        <source>유선</source>
        <translation>유선</translation>
    </message>
    <message>
        <source>무선</source>
        <translation>무선</translation>
    </message>
    <message>
        <source>무선 카메라 이름을 조회하는 중…</source>
        <translation>무선 카메라 이름을 조회하는 중…</translation>
    </message>
    <message>
        <source>조회 중…</source>
        <translation>조회 중…</translation>
    </message>
    <message>
        <source>다시 연결</source>
        <translation>다시 연결</translation>
    </message>
    <message>
        <source>연결 방식과 모델을 선택한 뒤 등록하세요.</source>
        <translation>연결 방식과 모델을 선택한 뒤 등록하세요.</translation>
    </message>
    <message>
        <source>연결 방식</source>
        <translation>연결 방식</translation>
    </message>
    <message>
        <source>모델</source>
        <translation>모델</translation>
    </message>
    <message>
        <source>등록된 카메라 %1 (%2)에 다시 연결합니다.</source>
        <translation>등록된 카메라 %1 (%2)에 다시 연결합니다.</translation>
    </message>
    <message>
        <source>유선 설정은 KRT310만 사용할 수 있습니다.</source>
        <translation>유선 설정은 KRT310만 사용할 수 있습니다.</translation>
    </message>
    <message>
        <source>카메라 이름</source>
        <translation>카메라 이름</translation>
    </message>
    <message>
        <source>시리얼 번호</source>
        <translation>시리얼 번호</translation>
    </message>
    <message>
        <source>시리얼 번호 입력</source>
        <translation>시리얼 번호 입력</translation>
    </message>
    <message>
        <source>장치</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>검색 중…</source>
        <translation>검색 중…</translation>
    </message>
    <message>
        <source>새로고침</source>
        <translation>새로고침</translation>
    </message>
    <message>
        <source>장치를 선택하세요.</source>
        <translation>장치를 선택하세요.</translation>
    </message>
    <message>
        <source>등록 가능한 장치 없음</source>
        <translation>등록 가능한 장치 없음</translation>
    </message>
    <message>
        <source>무선 카메라는 이미 등록되어 있습니다.</source>
        <translation>무선 카메라는 이미 등록되어 있습니다.</translation>
    </message>
    <message>
        <source>카메라 Wi-Fi</source>
        <translation>카메라 Wi-Fi</translation>
    </message>
    <message>
        <source>검색</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>이 PC에서는 Wi-Fi 검색을 사용할 수 없습니다.</source>
        <translation>이 PC에서는 Wi-Fi 검색을 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>Wi-Fi 비밀번호</source>
        <translation>Wi-Fi 비밀번호</translation>
    </message>
    <message>
        <source>비밀번호 숨기기</source>
        <translation>비밀번호 숨기기</translation>
    </message>
    <message>
        <source>카메라 Wi-Fi에 연결할 수 없습니다.</source>
        <translation>카메라 Wi-Fi에 연결할 수 없습니다.</translation>
    </message>
    <message>
        <source>연결</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>카메라 재연결</source>
        <translation>카메라 재연결</translation>
    </message>
    <message>
        <source>카메라마다 USB 장치를 고르세요. 같은 장치는 한 카메라만 연결됩니다.</source>
        <translation>카메라마다 USB 장치를 고르세요. 같은 장치는 한 카메라만 연결됩니다.</translation>
    </message>
    <message>
        <source>재연결할 등록 카메라가 없습니다.</source>
        <translation>재연결할 등록 카메라가 없습니다.</translation>
    </message>
    <message>
        <source>선택한 카메라에 연결할 USB 장치가 없습니다.</source>
        <translation>선택한 카메라에 연결할 USB 장치가 없습니다.</translation>
    </message>
    <message>
        <source>선택하지 않거나 취소하면 자동으로 연결되지 않으며, 장치는 신규 등록 목록에 표시됩니다.</source>
        <translation>선택하지 않거나 취소하면 자동으로 연결되지 않으며, 장치는 신규 등록 목록에 표시됩니다.</translation>
    </message>
    <message>
        <source>선택 안 함</source>
        <translation>선택 안 함</translation>
    </message>
    <message>
        <source>%1 — 사용 중</source>
        <translation>%1 — 사용 중</translation>
    </message>
    <message>
        <source>장치 [%1]</source>
        <translation>장치 [%1]</translation>
    </message>
    <message>
        <source>%1 · %2 · S/N %3</source>
        <translation>%1 · %2 · S/N %3</translation>
    </message>
    <message>
        <source>신규 카메라로 등록</source>
        <translation>신규 카메라로 등록</translation>
    </message>
    <message>
        <source>연결 (%1)</source>
        <translation>연결 (%1)</translation>
    </message>
    <message>
        <source>같은 USB 장치는 한 카메라만 연결할 수 있습니다.</source>
        <translation>같은 USB 장치는 한 카메라만 연결할 수 있습니다.</translation>
    </message>
    <message>
        <source>USB 장치를 선택하세요.</source>
        <translation>USB 장치를 선택하세요.</translation>
    </message>
</context>
<context>
    <name>VideoGrid</name>
    <message>
        <source>(비어 있음)</source>
        <translation>(비어 있음)</translation>
    </message>
    <message>
        <source>무선</source>
        <translation>무선</translation>
    </message>
    <message>
        <source>유선</source>
        <translation>유선</translation>
    </message>
    <message>
        <source>화면 축소</source>
        <translation>화면 축소</translation>
    </message>
    <message>
        <source>화면 확대/축소 초기화</source>
        <translation>화면 확대/축소 초기화</translation>
    </message>
    <message>
        <source>화면 확대</source>
        <translation>화면 확대</translation>
    </message>
    <message>
        <source>슬롯 위치 바꾸기</source>
        <translation>슬롯 위치 바꾸기</translation>
    </message>
    <message>
        <source>전체 녹화 시작</source>
        <translation>전체 녹화 시작</translation>
    </message>
    <message>
        <source>전체 녹화 종료</source>
        <translation>전체 녹화 종료</translation>
    </message>
    <message>
        <source>녹화 가능한 슬롯 전부 시작</source>
        <translation>녹화 가능한 슬롯 전부 시작</translation>
    </message>
    <message>
        <source>녹화 중인 슬롯 전부 종료</source>
        <translation>녹화 중인 슬롯 전부 종료</translation>
    </message>
    <message>
        <source>빈 슬롯</source>
        <translation>빈 슬롯</translation>
    </message>
    <message>
        <source>카메라를 배정하세요</source>
        <translation>카메라를 배정하세요</translation>
    </message>
    <message>
        <source>연결 실패</source>
        <translation>연결 실패</translation>
    </message>
    <message>
        <source>카메라 연결 상태를 확인하세요</source>
        <translation>카메라 연결 상태를 확인하세요</translation>
    </message>
</context>
<context>
    <name>CameraTile</name>
    <message>
        <source>연결 실패</source>
        <translation>연결 실패</translation>
    </message>
    <message>
        <source>연결 중…</source>
        <translation>연결 중…</translation>
    </message>
    <message>
        <source>이 PC가 카메라 Wi-Fi에 연결되어 있지 않습니다</source>
        <translation>이 PC가 카메라 Wi-Fi에 연결되어 있지 않습니다</translation>
    </message>
    <message>
        <source>카메라 Wi-Fi에 연결</source>
        <translation>카메라 Wi-Fi에 연결</translation>
    </message>
    <message>
        <source>REC 경고</source>
        <translation>REC 경고</translation>
    </message>
    <message>
        <source>REC %1</source>
        <translation>REC %1</translation>
    </message>
    <message>
        <source>슬롯에서 제거</source>
        <translation>슬롯에서 제거</translation>
    </message>
    <message>
        <source>무선</source>
        <translation>무선</translation>
    </message>
    <message>
        <source>유선</source>
        <translation>유선</translation>
    </message>
    <message>
        <source>녹화 중지</source>
        <translation>녹화 중지</translation>
    </message>
    <message>
        <source>녹화 시작</source>
        <translation>녹화 시작</translation>
    </message>
    <message>
        <source>카메라 설정 열기</source>
        <translation>카메라 설정 열기</translation>
    </message>
    <message>
        <source>전체화면 해제</source>
        <translation>전체화면 해제</translation>
    </message>
    <message>
        <source>전체화면</source>
        <translation>전체화면</translation>
    </message>
    <message>
        <source>2분할에서만 전체화면을 사용할 수 있습니다</source>
        <translation>2분할에서만 전체화면을 사용할 수 있습니다</translation>
    </message>
</context>
<context>
    <name>pavo::app::CameraManager</name>
    <message>
        <source>장치를 찾을 수 없습니다</source>
        <translation>장치를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>최대 %1대까지 표시할 수 있습니다</source>
        <translation>최대 %1대까지 표시할 수 있습니다</translation>
    </message>
    <message>
        <source>미리보기 시작 실패: %1</source>
        <translation>미리보기 시작 실패: %1</translation>
    </message>
    <message>
        <source>%1 연결 중</source>
        <translation>%1 연결 중</translation>
    </message>
    <message>
        <source>카메라 Wi-Fi 이름을 확인할 수 없습니다</source>
        <translation>카메라 Wi-Fi 이름을 확인할 수 없습니다</translation>
    </message>
    <message>
        <source>카메라 재연결 중…</source>
        <translation>카메라 재연결 중…</translation>
    </message>
    <message>
        <source>연결되었습니다</source>
        <translation>연결되었습니다</translation>
    </message>
    <message>
        <source>카메라 재시작 중…</source>
        <translation>카메라 재시작 중…</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>PC에서 Wi-Fi를 켜세요</source>
        <translation>PC에서 Wi-Fi를 켜세요</translation>
    </message>
    <message>
        <source>무선 카메라는 해상도/FPS를 변경할 수 없습니다</source>
        <translation>무선 카메라는 해상도/FPS를 변경할 수 없습니다</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 입력 모드를 변경할 수 없습니다. 녹화를 중지하세요.</source>
        <translation>녹화 중에는 카메라 입력 모드를 변경할 수 없습니다. 녹화를 중지하세요.</translation>
    </message>
    <message>
        <source>지원하지 않는 해상도/FPS 조합입니다</source>
        <translation>지원하지 않는 해상도/FPS 조합입니다</translation>
    </message>
    <message>
        <source>카메라 입력 모드 적용 중: %1</source>
        <translation>카메라 입력 모드 적용 중: %1</translation>
    </message>
    <message>
        <source>카메라 입력 모드 시작 실패 — 이전 모드로 복구</source>
        <translation>카메라 입력 모드 시작 실패 — 이전 모드로 복구</translation>
    </message>
    <message>
        <source>타임스탬프 불연속 — 이전 모드로 복구</source>
        <translation>타임스탬프 불연속 — 이전 모드로 복구</translation>
    </message>
    <message>
        <source>첫 프레임 수신 시간 초과 — 이전 모드로 복구</source>
        <translation>첫 프레임 수신 시간 초과 — 이전 모드로 복구</translation>
    </message>
    <message>
        <source>실측 FPS 부족 (%1 fps, 요청 %2) — 이전 모드로 복구</source>
        <translation>실측 FPS 부족 (%1 fps, 요청 %2) — 이전 모드로 복구</translation>
    </message>
    <message>
        <source>협상값 불일치 — 이전 모드로 복구</source>
        <translation>협상값 불일치 — 이전 모드로 복구</translation>
    </message>
    <message>
        <source>적용됨 (성능 저하): %1</source>
        <translation>적용됨 (성능 저하): %1</translation>
    </message>
    <message>
        <source>카메라 입력 모드 적용 완료: %1</source>
        <translation>카메라 입력 모드 적용 완료: %1</translation>
    </message>
    <message>
        <source>실측 FPS 검증 중 (3초): %1</source>
        <translation>실측 FPS 검증 중 (3초): %1</translation>
    </message>
    <message>
        <source>슬롯 이동: 진행 중이던 녹화를 종료했습니다</source>
        <translation>슬롯 이동: 진행 중이던 녹화를 종료했습니다</translation>
    </message>
    <message>
        <source>녹화 폴더를 열 수 없습니다</source>
        <translation>녹화 폴더를 열 수 없습니다</translation>
    </message>
    <message>
        <source>탐색기를 열지 못했습니다</source>
        <translation>탐색기를 열지 못했습니다</translation>
    </message>
    <message>
        <source>녹화 폴더를 열었습니다</source>
        <translation>녹화 폴더를 열었습니다</translation>
    </message>
    <message>
        <source>녹화 경로가 비어 있습니다</source>
        <translation>녹화 경로가 비어 있습니다</translation>
    </message>
    <message>
        <source>녹화 경로 변경 실패</source>
        <translation>녹화 경로 변경 실패</translation>
    </message>
    <message>
        <source>녹화 경로가 설정되어 있습니다</source>
        <translation>녹화 경로가 설정되어 있습니다</translation>
    </message>
    <message>
        <source>녹화 경로가 변경되었습니다</source>
        <translation>녹화 경로가 변경되었습니다</translation>
    </message>
    <message>
        <source>잘못된 슬롯입니다</source>
        <translation>잘못된 슬롯입니다</translation>
    </message>
    <message>
        <source>슬롯 %1 녹화 경로가 변경되었습니다</source>
        <translation>슬롯 %1 녹화 경로가 변경되었습니다</translation>
    </message>
    <message>
        <source>슬롯 %1 녹화 경로를 기본값으로 되돌렸습니다</source>
        <translation>슬롯 %1 녹화 경로를 기본값으로 되돌렸습니다</translation>
    </message>
    <message>
        <source>전체 녹화 시작: %1대</source>
        <translation>전체 녹화 시작: %1대</translation>
    </message>
    <message>
        <source>녹화 가능한 슬롯이 없습니다</source>
        <translation>녹화 가능한 슬롯이 없습니다</translation>
    </message>
    <message>
        <source>전체 녹화 종료: %1대</source>
        <translation>전체 녹화 종료: %1대</translation>
    </message>
    <message>
        <source>종료할 녹화가 없습니다</source>
        <translation>종료할 녹화가 없습니다</translation>
    </message>
    <message>
        <source>녹화할 카메라가 없습니다</source>
        <translation>녹화할 카메라가 없습니다</translation>
    </message>
    <message>
        <source>이전 녹화 종료가 아직 진행 중입니다</source>
        <translation>이전 녹화 종료가 아직 진행 중입니다</translation>
    </message>
    <message>
        <source>스트리밍 중인 카메라만 녹화할 수 있습니다</source>
        <translation>스트리밍 중인 카메라만 녹화할 수 있습니다</translation>
    </message>
    <message>
        <source>이미 녹화 중입니다</source>
        <translation>이미 녹화 중입니다</translation>
    </message>
    <message>
        <source>카메라의 네트워크 설정을 변경하는 중에는 녹화를 시작할 수 없습니다</source>
        <translation>카메라의 네트워크 설정을 변경하는 중에는 녹화를 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>녹화 시작 실패: %1</source>
        <translation>녹화 시작 실패: %1</translation>
    </message>
    <message>
        <source>녹화 시작: %1</source>
        <translation>녹화 시작: %1</translation>
    </message>
    <message>
        <source>녹화 저장 중…</source>
        <translation>녹화 저장 중…</translation>
    </message>
    <message>
        <source>%1: 녹화 중 일부 프레임이 누락되었습니다</source>
        <translation>%1: 녹화 중 일부 프레임이 누락되었습니다</translation>
    </message>
    <message>
        <source>녹화 저장 완료: %1</source>
        <translation>녹화 저장 완료: %1</translation>
    </message>
    <message>
        <source>%1: 인코더 전환 전까지의 녹화를 저장했습니다: %2</source>
        <translation>%1: 인코더 전환 전까지의 녹화를 저장했습니다: %2</translation>
    </message>
    <message>
        <source>%1: 인코더 전환 전까지의 녹화를 완성하지 못했습니다: %2</source>
        <translation>%1: 인코더 전환 전까지의 녹화를 완성하지 못했습니다: %2</translation>
    </message>
    <message>
        <source>녹화 종료: %1</source>
        <translation>녹화 종료: %1</translation>
    </message>
    <message>
        <source>녹화 파일이 비어 있습니다</source>
        <translation>녹화 파일이 비어 있습니다</translation>
    </message>
    <message>
        <source>녹화 저장 시간 초과 — 파일이 비어 있습니다</source>
        <translation>녹화 저장 시간 초과 — 파일이 비어 있습니다</translation>
    </message>
    <message>
        <source>경로가 비어 있습니다</source>
        <translation>경로가 비어 있습니다</translation>
    </message>
    <message>
        <source>폴더를 만들 수 없습니다</source>
        <translation>폴더를 만들 수 없습니다</translation>
    </message>
    <message>
        <source>쓰기 권한이 없습니다</source>
        <translation>쓰기 권한이 없습니다</translation>
    </message>
    <message>
        <source>녹화 저장 폴더 선택</source>
        <translation>녹화 저장 폴더 선택</translation>
    </message>
    <message>
        <source>원본</source>
        <translation>원본</translation>
    </message>
    <message>
        <source>원본 FPS</source>
        <translation>원본 FPS</translation>
    </message>
</context>
<context>
    <name>pavo::video::CameraPreviewPlayer</name>
    <message>
        <source>파이프라인 종료 중 녹화 저장 미완료</source>
        <translation>파이프라인 종료 중 녹화 저장 미완료</translation>
    </message>
    <message>
        <source>연결 시간 초과</source>
        <translation>연결 시간 초과</translation>
    </message>
    <message>
        <source>파이프라인 오류</source>
        <translation>파이프라인 오류</translation>
    </message>
</context>
<context>
    <name>pavo::video::RecordingBranch</name>
    <message>
        <source>미리보기가 실행 중이 아닙니다</source>
        <translation>미리보기가 실행 중이 아닙니다</translation>
    </message>
    <message>
        <source>이미 녹화 중입니다</source>
        <translation>이미 녹화 중입니다</translation>
    </message>
    <message>
        <source>알 수 없는 소스 유형</source>
        <translation>알 수 없는 소스 유형</translation>
    </message>
    <message>
        <source>녹화 구성요소 누락: %1</source>
        <translation>녹화 구성요소 누락: %1</translation>
    </message>
    <message>
        <source>이전 녹화 종료가 아직 진행 중입니다</source>
        <translation>이전 녹화 종료가 아직 진행 중입니다</translation>
    </message>
    <message>
        <source>무선 재인코딩에 필요한 raw tee/인코더가 없습니다</source>
        <translation>무선 재인코딩에 필요한 raw tee/인코더가 없습니다</translation>
    </message>
    <message>
        <source>사용 가능한 H.264 인코더가 없습니다</source>
        <translation>사용 가능한 H.264 인코더가 없습니다</translation>
    </message>
    <message>
        <source>녹화 소스 tee를 선택할 수 없습니다</source>
        <translation>녹화 소스 tee를 선택할 수 없습니다</translation>
    </message>
    <message>
        <source>녹화 준비 시간이 초과되었습니다</source>
        <translation>녹화 준비 시간이 초과되었습니다</translation>
    </message>
    <message>
        <source>녹화 브랜치 없음</source>
        <translation>녹화 브랜치 없음</translation>
    </message>
    <message>
        <source>녹화 종료 확인 실패</source>
        <translation>녹화 종료 확인 실패</translation>
    </message>
    <message>
        <source>녹화 파일 닫기 시간 초과</source>
        <translation>녹화 파일 닫기 시간 초과</translation>
    </message>
    <message>
        <source>녹화 종료 확인 시간 초과</source>
        <translation>녹화 종료 확인 시간 초과</translation>
    </message>
    <message>
        <source>녹화 파일이 비어 있습니다</source>
        <translation>녹화 파일이 비어 있습니다</translation>
    </message>
    <message>
        <source>연결 해제 — 녹화 종료</source>
        <translation>연결 해제 — 녹화 종료</translation>
    </message>
    <message>
        <source>녹화 저장 완료</source>
        <translation>녹화 저장 완료</translation>
    </message>
    <message>
        <source>연결 해제 — 녹화 저장 실패</source>
        <translation>연결 해제 — 녹화 저장 실패</translation>
    </message>
    <message>
        <source>녹화 파일 저장 실패</source>
        <translation>녹화 파일 저장 실패</translation>
    </message>
    <message>
        <source>%1 → fallback %2 실패: %3</source>
        <translation>%1 → fallback %2 실패: %3</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Wi-Fi 검색에 실패했습니다: %1</source>
        <translation>Wi-Fi 검색에 실패했습니다: %1</translation>
    </message>
    <message>
        <source>Wi-Fi 검색에 실패했습니다. NetworkManager(nmcli)를 확인하세요.</source>
        <translation>Wi-Fi 검색에 실패했습니다. NetworkManager(nmcli)를 확인하세요.</translation>
    </message>
    <message>
        <source>Wi-Fi 네트워크 이름이 비어 있습니다.</source>
        <translation>Wi-Fi 네트워크 이름이 비어 있습니다.</translation>
    </message>
    <message>
        <source>Wi-Fi 연결에 실패했습니다.</source>
        <translation>Wi-Fi 연결에 실패했습니다.</translation>
    </message>
    <message>
        <source>Wi-Fi 연결 시간이 초과되었습니다.</source>
        <translation>Wi-Fi 연결 시간이 초과되었습니다.</translation>
    </message>
    <message>
        <source>PC에서 Wi-Fi를 켜세요.</source>
        <translation>PC에서 Wi-Fi를 켜세요.</translation>
    </message>
    <message>
        <source>위치/장치 권한이 없어 로컬 Wi-Fi 채널을 조회할 수 없습니다. 시스템 설정에서 권한을 허용한 뒤 다시 조회하세요.</source>
        <translation>위치/장치 권한이 없어 로컬 Wi-Fi 채널을 조회할 수 없습니다. 시스템 설정에서 권한을 허용한 뒤 다시 조회하세요.</translation>
    </message>
    <message>
        <source>로컬 Wi-Fi 채널 조회가 시간 초과되었습니다.</source>
        <translation>로컬 Wi-Fi 채널 조회가 시간 초과되었습니다.</translation>
    </message>
    <message>
        <source>로컬 PC에서 Wi-Fi 채널 스캔 결과를 찾을 수 없습니다.</source>
        <translation>로컬 PC에서 Wi-Fi 채널 스캔 결과를 찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>이 환경에서는 Wi-Fi 채널 혼잡도 조회를 지원하지 않습니다.</source>
        <translation>이 환경에서는 Wi-Fi 채널 혼잡도 조회를 지원하지 않습니다.</translation>
    </message>
    <message>
        <source>로컬 Wi-Fi 채널 조회에 실패했습니다.</source>
        <translation>로컬 Wi-Fi 채널 조회에 실패했습니다.</translation>
    </message>
</context>
<context>
    <name>pavo::app::WifiConnectService</name>
    <message>
        <source>Wi-Fi 제어를 사용할 수 없습니다.</source>
        <translation>Wi-Fi 제어를 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>Wi-Fi 네트워크를 검색하는 중…</source>
        <translation>Wi-Fi 네트워크를 검색하는 중…</translation>
    </message>
    <message>
        <source>TARK_로 시작하는 카메라 Wi-Fi를 선택한 뒤 연결하세요.</source>
        <translation>TARK_로 시작하는 카메라 Wi-Fi를 선택한 뒤 연결하세요.</translation>
    </message>
    <message>
        <source>카메라 Wi-Fi는 TARK_로 시작합니다. 목록에 없으면 카메라 전원과 PC 위치 서비스를 확인한 뒤 다시 검색하세요.</source>
        <translation>카메라 Wi-Fi는 TARK_로 시작합니다. 목록에 없으면 카메라 전원과 PC 위치 서비스를 확인한 뒤 다시 검색하세요.</translation>
    </message>
    <message>
        <source>이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.</source>
        <translation>이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.</translation>
    </message>
    <message>
        <source>Wi-Fi에 연결하는 중…</source>
        <translation>Wi-Fi에 연결하는 중…</translation>
    </message>
    <message>
        <source>Wi-Fi 연결에 실패했습니다.</source>
        <translation>Wi-Fi 연결에 실패했습니다.</translation>
    </message>
    <message>
        <source>카메라 연결을 확인하는 중…</source>
        <translation>카메라 연결을 확인하는 중…</translation>
    </message>
    <message>
        <source>카메라에 연결되었습니다. 등록을 진행할 수 있습니다.</source>
        <translation>카메라에 연결되었습니다. 등록을 진행할 수 있습니다.</translation>
    </message>
    <message>
        <source>카메라에 연결하지 못했습니다. Wi-Fi 연결을 확인한 뒤 다시 시도하세요.</source>
        <translation>카메라에 연결하지 못했습니다. Wi-Fi 연결을 확인한 뒤 다시 시도하세요.</translation>
    </message>
    <message>
        <source>카메라 주소를 확인할 수 없습니다.</source>
        <translation>카메라 주소를 확인할 수 없습니다.</translation>
    </message>
    <message>
        <source>Wi-Fi를 켜는 중…</source>
        <translation>Wi-Fi를 켜는 중…</translation>
    </message>
    <message>
        <source>PC에서 Wi-Fi를 켜세요.</source>
        <translation>PC에서 Wi-Fi를 켜세요.</translation>
    </message>
</context>
<context>
    <name>pavo::app::CameraSettingsService</name>
    <message>
        <source>카메라에서 응답이 없습니다</source>
        <translation>카메라에서 응답이 없습니다</translation>
    </message>
    <message>
        <source>카메라 응답을 해석할 수 없습니다</source>
        <translation>카메라 응답을 해석할 수 없습니다</translation>
    </message>
    <message>
        <source>SSID 변경에 실패했습니다. SSID 형식이나 길이를 확인하세요.</source>
        <translation>SSID 변경에 실패했습니다. SSID 형식이나 길이를 확인하세요.</translation>
    </message>
    <message>
        <source>카메라를 선택하세요</source>
        <translation>카메라를 선택하세요</translation>
    </message>
    <message>
        <source>설정 조회 중</source>
        <translation>설정 조회 중</translation>
    </message>
    <message>
        <source>설정 포트를 선택하면 영상 설정을 변경할 수 있습니다</source>
        <translation>설정 포트를 선택하면 영상 설정을 변경할 수 있습니다</translation>
    </message>
    <message>
        <source>알 수 없는 카메라 유형</source>
        <translation>알 수 없는 카메라 유형</translation>
    </message>
    <message>
        <source>이 모델은 유선 설정 변경을 지원하지 않습니다. 무선으로 연결하세요.</source>
        <translation>이 모델은 유선 설정 변경을 지원하지 않습니다. 무선으로 연결하세요.</translation>
    </message>
    <message>
        <source>등록 시 카메라 모델을 선택해야 유선 설정을 사용할 수 있습니다. 카메라를 삭제한 뒤 모델을 지정해 다시 등록하세요.</source>
        <translation>등록 시 카메라 모델을 선택해야 유선 설정을 사용할 수 있습니다. 카메라를 삭제한 뒤 모델을 지정해 다시 등록하세요.</translation>
    </message>
    <message>
        <source>유선 설정을 사용할 수 없습니다</source>
        <translation>유선 설정을 사용할 수 없습니다</translation>
    </message>
    <message>
        <source>설정 포트를 선택하세요</source>
        <translation>설정 포트를 선택하세요</translation>
    </message>
    <message>
        <source>녹화 중에는 SSID를 변경할 수 없습니다.</source>
        <translation>녹화 중에는 SSID를 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>녹화 중에는 채널을 변경할 수 없습니다.</source>
        <translation>녹화 중에는 채널을 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>장치가 설정 응답을 보내지 않습니다 — 전송 전용으로 계속합니다</source>
        <translation>장치가 설정 응답을 보내지 않습니다 — 전송 전용으로 계속합니다</translation>
    </message>
    <message>
        <source>유선 카메라에서만 장치값 불러오기를 사용할 수 있습니다</source>
        <translation>유선 카메라에서만 장치값 불러오기를 사용할 수 있습니다</translation>
    </message>
    <message>
        <source>장치값 불러오는 중…</source>
        <translation>장치값 불러오는 중…</translation>
    </message>
    <message>
        <source>장치값을 불러왔습니다</source>
        <translation>장치값을 불러왔습니다</translation>
    </message>
    <message>
        <source>적용 전 확인에 실패했습니다. %1</source>
        <translation>적용 전 확인에 실패했습니다. %1</translation>
    </message>
    <message>
        <source>적용 후 확인에 실패했습니다. %1</source>
        <translation>적용 후 확인에 실패했습니다. %1</translation>
    </message>
    <message>
        <source>유선 설정 적용 완료</source>
        <translation>유선 설정 적용 완료</translation>
    </message>
    <message>
        <source>상하 반전을 선택하세요</source>
        <translation>상하 반전을 선택하세요</translation>
    </message>
    <message>
        <source>좌우 반전을 선택하세요</source>
        <translation>좌우 반전을 선택하세요</translation>
    </message>
    <message>
        <source>포커스 어시스트를 선택하세요</source>
        <translation>포커스 어시스트를 선택하세요</translation>
    </message>
    <message>
        <source>유선 설정 적용 중…</source>
        <translation>유선 설정 적용 중…</translation>
    </message>
    <message>
        <source>설정을 저장하지 못했습니다. %1</source>
        <translation>설정을 저장하지 못했습니다. %1</translation>
    </message>
    <message>
        <source>설정 저장 완료</source>
        <translation>설정 저장 완료</translation>
    </message>
    <message>
        <source>설정을 먼저 불러오세요</source>
        <translation>설정을 먼저 불러오세요</translation>
    </message>
    <message>
        <source>그리드 표시를 선택하세요</source>
        <translation>그리드 표시를 선택하세요</translation>
    </message>
    <message>
        <source>변경할 설정이 없습니다</source>
        <translation>변경할 설정이 없습니다</translation>
    </message>
    <message>
        <source>카메라에 연결할 수 없습니다 (시간 초과/미연결)</source>
        <translation>카메라에 연결할 수 없습니다 (시간 초과/미연결)</translation>
    </message>
    <message>
        <source>카메라 HTTP 상태 %1</source>
        <translation>카메라 HTTP 상태 %1</translation>
    </message>
    <message>
        <source>디스플레이 설정 파싱 실패: %1</source>
        <translation>디스플레이 설정 파싱 실패: %1</translation>
    </message>
    <message>
        <source>조회 완료</source>
        <translation>조회 완료</translation>
    </message>
    <message>
        <source>적용 전 조회 실패: %1</source>
        <translation>적용 전 조회 실패: %1</translation>
    </message>
    <message>
        <source>적용 후 검증 실패: %1</source>
        <translation>적용 후 검증 실패: %1</translation>
    </message>
    <message>
        <source>카메라 재시작 중…</source>
        <translation>카메라 재시작 중…</translation>
    </message>
    <message>
        <source>무선 카메라만 재시작할 수 있습니다</source>
        <translation>무선 카메라만 재시작할 수 있습니다</translation>
    </message>
    <message>
        <source>카메라 재시작 요청 중…</source>
        <translation>카메라 재시작 요청 중…</translation>
    </message>
    <message>
        <source>무선 카메라만 Wi-Fi SSID를 변경할 수 있습니다</source>
        <translation>무선 카메라만 Wi-Fi SSID를 변경할 수 있습니다</translation>
    </message>
    <message>
        <source>SSID를 입력하세요</source>
        <translation>SSID를 입력하세요</translation>
    </message>
    <message>
        <source>SSID에는 공백을 넣을 수 없습니다</source>
        <translation>SSID에는 공백을 넣을 수 없습니다</translation>
    </message>
    <message>
        <source>SSID는 고정 접두사 TARK_ 뒤에 영문·숫자·하이픈·밑줄만 붙이며, 이름(TARK_ 제외) 길이는 8~20자여야 합니다</source>
        <translation>SSID는 고정 접두사 TARK_ 뒤에 영문·숫자·하이픈·밑줄만 붙이며, 이름(TARK_ 제외) 길이는 8~20자여야 합니다</translation>
    </message>
    <message>
        <source>Wi-Fi SSID 변경 요청 중…</source>
        <translation>Wi-Fi SSID 변경 요청 중…</translation>
    </message>
    <message>
        <source>무선 카메라만 Wi-Fi 채널을 변경할 수 있습니다</source>
        <translation>무선 카메라만 Wi-Fi 채널을 변경할 수 있습니다</translation>
    </message>
    <message>
        <source>현재 채널을 확인할 수 없어 변경할 수 없습니다</source>
        <translation>현재 채널을 확인할 수 없어 변경할 수 없습니다</translation>
    </message>
    <message>
        <source>채널은 AUTO(0) 또는 1–11만 사용할 수 있습니다</source>
        <translation>채널은 AUTO(0) 또는 1–11만 사용할 수 있습니다</translation>
    </message>
    <message>
        <source>이미 선택된 채널입니다</source>
        <translation>이미 선택된 채널입니다</translation>
    </message>
    <message>
        <source>Wi-Fi 채널 변경 요청 중…</source>
        <translation>Wi-Fi 채널 변경 요청 중…</translation>
    </message>
    <message>
        <source>카메라에 연결할 수 없습니다. AP 연결과 네트워크 상태를 확인하세요.</source>
        <translation>카메라에 연결할 수 없습니다. AP 연결과 네트워크 상태를 확인하세요.</translation>
    </message>
    <message>
        <source>SSID 변경에 실패했습니다 (HTTP %1). 카메라가 응답하지 않았을 수 있습니다.</source>
        <translation>SSID 변경에 실패했습니다 (HTTP %1). 카메라가 응답하지 않았을 수 있습니다.</translation>
    </message>
    <message>
        <source>SSID가 적용되었습니다. 카메라를 재시작하고 등록을 해제합니다.</source>
        <translation>SSID가 적용되었습니다. 카메라를 재시작하고 등록을 해제합니다.</translation>
    </message>
    <message>
        <source>채널 변경에 실패했습니다 (HTTP %1). 카메라가 응답하지 않았을 수 있습니다.</source>
        <translation>채널 변경에 실패했습니다 (HTTP %1). 카메라가 응답하지 않았을 수 있습니다.</translation>
    </message>
    <message>
        <source>채널 변경에 실패했습니다. 채널 값을 확인하세요.</source>
        <translation>채널 변경에 실패했습니다. 채널 값을 확인하세요.</translation>
    </message>
    <message>
        <source>채널이 적용되었습니다. 카메라를 재시작합니다.</source>
        <translation>채널이 적용되었습니다. 카메라를 재시작합니다.</translation>
    </message>
    <message>
        <source>SSID가 적용되었습니다. 카메라를 재시작하지만 등록은 해제하지 못했습니다.</source>
        <translation>SSID가 적용되었습니다. 카메라를 재시작하지만 등록은 해제하지 못했습니다.</translation>
    </message>
    <message>
        <source>SSID가 적용되었습니다. 카메라를 재시작합니다.</source>
        <translation>SSID가 적용되었습니다. 카메라를 재시작합니다.</translation>
    </message>
    <message>
        <source>이 포트를 사용할 권한이 없습니다. [포트 사용 권한 설정]을 실행하세요.</source>
        <translation>이 포트를 사용할 권한이 없습니다. [포트 사용 권한 설정]을 실행하세요.</translation>
    </message>
    <message>
        <source>설정 포트가 선택되었습니다 — 설정을 변경할 수 있습니다</source>
        <translation>설정 포트가 선택되었습니다 — 설정을 변경할 수 있습니다</translation>
    </message>
    <message>
        <source>시리얼 권한 설치 파일을 찾을 수 없습니다</source>
        <translation>시리얼 권한 설치 파일을 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>시리얼 포트 권한 설정 중…</source>
        <translation>시리얼 포트 권한 설정 중…</translation>
    </message>
    <message>
        <source>포트 사용 권한을 설정했지만 이 포트는 아직 사용할 수 없습니다. 케이블을 다시 연결한 뒤 [포트 새로고침]을 누르세요.</source>
        <translation>포트 사용 권한을 설정했지만 이 포트는 아직 사용할 수 없습니다. 케이블을 다시 연결한 뒤 [포트 새로고침]을 누르세요.</translation>
    </message>
    <message>
        <source>포트 사용 권한이 설정되었습니다. 이제 설정을 변경할 수 있습니다</source>
        <translation>포트 사용 권한이 설정되었습니다. 이제 설정을 변경할 수 있습니다</translation>
    </message>
    <message>
        <source>설정 포트가 없습니다</source>
        <translation>설정 포트가 없습니다</translation>
    </message>
    <message>
        <source>설정 포트를 찾을 수 없습니다. 케이블 연결을 확인하고 [포트 새로고침] 후 다시 시도하세요.</source>
        <translation>설정 포트를 찾을 수 없습니다. 케이블 연결을 확인하고 [포트 새로고침] 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>이 포트를 사용할 권한이 없습니다</source>
        <translation>이 포트를 사용할 권한이 없습니다</translation>
    </message>
    <message>
        <source>설정 포트를 열 수 없습니다</source>
        <translation>설정 포트를 열 수 없습니다</translation>
    </message>
    <message>
        <source>설정 포트 열기 시간이 초과되었습니다</source>
        <translation>설정 포트 열기 시간이 초과되었습니다</translation>
    </message>
    <message>
        <source>설정 포트 열기 실패</source>
        <translation>설정 포트 열기 실패</translation>
    </message>
    <message>
        <source>시리얼 포트가 열려 있지 않습니다</source>
        <translation>시리얼 포트가 열려 있지 않습니다</translation>
    </message>
    <message>
        <source>시리얼 쓰기 실패</source>
        <translation>시리얼 쓰기 실패</translation>
    </message>
    <message>
        <source>시리얼 읽기 시간 초과</source>
        <translation>시리얼 읽기 시간 초과</translation>
    </message>
    <message>
        <source>잘못된 시리얼 응답 프레임</source>
        <translation>잘못된 시리얼 응답 프레임</translation>
    </message>
    <message>
        <source>카메라 설정 읽기에 실패했습니다</source>
        <translation>카메라 설정 읽기에 실패했습니다</translation>
    </message>
    <message>
        <source>시리얼 권한 설치 파일을 준비할 수 없습니다</source>
        <translation>시리얼 권한 설치 파일을 준비할 수 없습니다</translation>
    </message>
    <message>
        <source>관리자 권한 요청을 시작할 수 없습니다.</source>
        <translation>관리자 권한 요청을 시작할 수 없습니다.</translation>
    </message>
    <message>
        <source>시리얼 포트 권한 설정 시간이 초과되었습니다</source>
        <translation>시리얼 포트 권한 설정 시간이 초과되었습니다</translation>
    </message>
    <message>
        <source>권한 설정이 취소되었습니다</source>
        <translation>권한 설정이 취소되었습니다</translation>
    </message>
    <message>
        <source>권한 설정이 취소되었거나 관리자 권한을 사용할 수 없습니다.</source>
        <translation>권한 설정이 취소되었거나 관리자 권한을 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>시리얼 포트 권한 설정에 실패했습니다</source>
        <translation>시리얼 포트 권한 설정에 실패했습니다</translation>
    </message>
</context>
<context>
    <name>SettingsDrawer</name>
    <message>
        <source>장치</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>녹화</source>
        <translation>녹화</translation>
    </message>
    <message>
        <source>ZQ4+ 유선 연결에서는 해상도와 FPS를 변경할 수 없습니다.</source>
        <translation>ZQ4+ 유선 연결에서는 해상도와 FPS를 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>이 카메라의 해상도와 FPS는 장치에서 변경할 수 없습니다.</source>
        <translation>이 카메라의 해상도와 FPS는 장치에서 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>1080p 30fps</source>
        <translation>1080p 30fps</translation>
    </message>
    <message>
        <source>1080p 15fps</source>
        <translation>1080p 15fps</translation>
    </message>
    <message>
        <source>720p 30fps</source>
        <translation>720p 30fps</translation>
    </message>
    <message>
        <source>540p 30fps</source>
        <translation>540p 30fps</translation>
    </message>
    <message>
        <source>360p 30fps</source>
        <translation>360p 30fps</translation>
    </message>
    <message>
        <source>480p 30fps</source>
        <translation>480p 30fps</translation>
    </message>
    <message>
        <source>240p 30fps</source>
        <translation>240p 30fps</translation>
    </message>
    <message>
        <source>표준</source>
        <translation>표준</translation>
    </message>
    <message>
        <source>고품질 (고용량)</source>
        <translation>고품질 (고용량)</translation>
    </message>
    <message>
        <source>절약</source>
        <translation>절약</translation>
    </message>
    <message>
        <source>원본 스트림 저장에서는 영상 품질이 적용되지 않습니다.</source>
        <translation>원본 스트림 저장에서는 영상 품질이 적용되지 않습니다.</translation>
    </message>
    <message>
        <source>무선 재인코딩에 필요한 디코더/인코더가 없습니다.</source>
        <translation>무선 재인코딩에 필요한 디코더/인코더가 없습니다.</translation>
    </message>
    <message>
        <source>설정 · %1</source>
        <translation>설정 · %1</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>타일을 선택한 뒤 설정을 여세요</source>
        <translation>타일을 선택한 뒤 설정을 여세요</translation>
    </message>
    <message>
        <source>연결이 끊겼습니다</source>
        <translation>연결이 끊겼습니다</translation>
    </message>
    <message>
        <source>연결 중…</source>
        <translation>연결 중…</translation>
    </message>
    <message>
        <source>미리보기 화면의 카메라와 설정 포트는 별개입니다. 설정할 카메라에 연결된 USB 케이블(포트)을 선택하세요.</source>
        <translation>미리보기 화면의 카메라와 설정 포트는 별개입니다. 설정할 카메라에 연결된 USB 케이블(포트)을 선택하세요.</translation>
    </message>
    <message>
        <source>이 포트를 사용하려면 권한이 필요합니다. 아래 버튼을 눌러 설정하세요.</source>
        <translation>이 포트를 사용하려면 권한이 필요합니다. 아래 버튼을 눌러 설정하세요.</translation>
    </message>
    <message>
        <source>연결된 설정 포트가 없습니다</source>
        <translation>연결된 설정 포트가 없습니다</translation>
    </message>
    <message>
        <source>설정용 USB 케이블을 연결한 뒤 [포트 새로고침]을 누르세요.</source>
        <translation>설정용 USB 케이블을 연결한 뒤 [포트 새로고침]을 누르세요.</translation>
    </message>
    <message>
        <source>새로고침 중…</source>
        <translation>새로고침 중…</translation>
    </message>
    <message>
        <source>포트 새로고침</source>
        <translation>포트 새로고침</translation>
    </message>
    <message>
        <source>이 포트를 다른 프로그램이 사용 중이거나 드라이버에 문제가 있을 수 있습니다. 다른 프로그램을 종료한 뒤 다시 선택하세요.</source>
        <translation>이 포트를 다른 프로그램이 사용 중이거나 드라이버에 문제가 있을 수 있습니다. 다른 프로그램을 종료한 뒤 다시 선택하세요.</translation>
    </message>
    <message>
        <source>포트 사용 권한 설정</source>
        <translation>포트 사용 권한 설정</translation>
    </message>
    <message>
        <source>끔</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>켬</source>
        <translation>켬</translation>
    </message>
    <message>
        <source>상하 반전 (Flip)</source>
        <translation>상하 반전 (Flip)</translation>
    </message>
    <message>
        <source>좌우 반전 (Mirror)</source>
        <translation>좌우 반전 (Mirror)</translation>
    </message>
    <message>
        <source>그리드 표시 (Show Grid)</source>
        <translation>그리드 표시 (Show Grid)</translation>
    </message>
    <message>
        <source>포커스 어시스트 (Focus Assist)</source>
        <translation>포커스 어시스트 (Focus Assist)</translation>
    </message>
    <message>
        <source>밝기</source>
        <translation>밝기</translation>
    </message>
    <message>
        <source>감도</source>
        <translation>감도</translation>
    </message>
    <message>
        <source>상하 반전·좌우 반전·포커스 어시스트를 모두 선택하면 적용할 수 있습니다.</source>
        <translation>상하 반전·좌우 반전·포커스 어시스트를 모두 선택하면 적용할 수 있습니다.</translation>
    </message>
    <message>
        <source>적용 중…</source>
        <translation>적용 중…</translation>
    </message>
    <message>
        <source>적용</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>설정 다시 불러오기</source>
        <translation>설정 다시 불러오기</translation>
    </message>
    <message>
        <source>설정 포트</source>
        <translation>설정 포트</translation>
    </message>
    <message>
        <source>설정 포트를 선택하세요</source>
        <translation>설정 포트를 선택하세요</translation>
    </message>
    <message>
        <source>SSID: 조회 중…</source>
        <translation>SSID: 조회 중…</translation>
    </message>
    <message>
        <source>SSID: %1</source>
        <translation>SSID: %1</translation>
    </message>
    <message>
        <source>SSID를 확인할 수 없습니다</source>
        <translation>SSID를 확인할 수 없습니다</translation>
    </message>
    <message>
        <source>조회 불가</source>
        <translation>조회 불가</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>Wi-Fi 채널 조회</source>
        <translation>Wi-Fi 채널 조회</translation>
    </message>
    <message>
        <source>열기</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>카메라 Wi-Fi 채널</source>
        <translation>카메라 Wi-Fi 채널</translation>
    </message>
    <message>
        <source>채널 정보를 가져오지 못했습니다. 카메라 펌웨어를 업데이트하세요.</source>
        <translation>채널 정보를 가져오지 못했습니다. 카메라 펌웨어를 업데이트하세요.</translation>
    </message>
    <message>
        <source>카메라가 응답하지 않아 채널 정보를 가져오지 못했습니다.</source>
        <translation>카메라가 응답하지 않아 채널 정보를 가져오지 못했습니다.</translation>
    </message>
    <message>
        <source>채널 적용</source>
        <translation>채널 적용</translation>
    </message>
    <message>
        <source>녹화 중에는 채널을 변경할 수 없습니다.</source>
        <translation>녹화 중에는 채널을 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>무선 네트워크 이름 (SSID)</source>
        <translation>무선 네트워크 이름 (SSID)</translation>
    </message>
    <message>
        <source>앞의 TARK_는 고정입니다. 뒤의 이름만 입력하세요. 영문·숫자·하이픈·밑줄, 8~20자.</source>
        <translation>앞의 TARK_는 고정입니다. 뒤의 이름만 입력하세요. 영문·숫자·하이픈·밑줄, 8~20자.</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>SSID 적용</source>
        <translation>SSID 적용</translation>
    </message>
    <message>
        <source>녹화 중에는 SSID를 변경할 수 없습니다.</source>
        <translation>녹화 중에는 SSID를 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>채널 변경</source>
        <translation>채널 변경</translation>
    </message>
    <message>
        <source>채널 변경 시 카메라가 자동으로 재시작됩니다. 등록은 유지됩니다.</source>
        <translation>채널 변경 시 카메라가 자동으로 재시작됩니다. 등록은 유지됩니다.</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>SSID 변경</source>
        <translation>SSID 변경</translation>
    </message>
    <message>
        <source>SSID 변경 시 카메라가 자동으로 재시작됩니다.</source>
        <translation>SSID 변경 시 카메라가 자동으로 재시작됩니다.</translation>
    </message>
    <message>
        <source>재시작 후 장치가 네트워크 목록에 나타나기까지 약 20–30초 걸릴 수 있습니다.</source>
        <translation>재시작 후 장치가 네트워크 목록에 나타나기까지 약 20–30초 걸릴 수 있습니다.</translation>
    </message>
    <message>
        <source>변경 후 카메라 등록이 해제되며, 새 이름으로 다시 등록해야 합니다.</source>
        <translation>변경 후 카메라 등록이 해제되며, 새 이름으로 다시 등록해야 합니다.</translation>
    </message>
    <message>
        <source>Wi-Fi 채널 현황</source>
        <translation>Wi-Fi 채널 현황</translation>
    </message>
    <message>
        <source>새로고침</source>
        <translation>새로고침</translation>
    </message>
    <message>
        <source>조회 중…</source>
        <translation>조회 중…</translation>
    </message>
    <message>
        <source>채널</source>
        <translation>채널</translation>
    </message>
    <message>
        <source>혼잡도</source>
        <translation>혼잡도</translation>
    </message>
    <message>
        <source>주변 AP</source>
        <translation>주변 AP</translation>
    </message>
    <message>
        <source>매우 낮음</source>
        <translation>매우 낮음</translation>
    </message>
    <message>
        <source>낮음</source>
        <translation>낮음</translation>
    </message>
    <message>
        <source>보통</source>
        <translation>보통</translation>
    </message>
    <message>
        <source>높음</source>
        <translation>높음</translation>
    </message>
    <message>
        <source>매우 높음</source>
        <translation>매우 높음</translation>
    </message>
    <message>
        <source>SSID 정보 없음</source>
        <translation>SSID 정보 없음</translation>
    </message>
    <message>
        <source>매우 낮음(0~2)</source>
        <translation>매우 낮음(0~2)</translation>
    </message>
    <message>
        <source>낮음(3~5)</source>
        <translation>낮음(3~5)</translation>
    </message>
    <message>
        <source>보통(6~8)</source>
        <translation>보통(6~8)</translation>
    </message>
    <message>
        <source>높음(9~11)</source>
        <translation>높음(9~11)</translation>
    </message>
    <message>
        <source>매우 높음(12~)</source>
        <translation>매우 높음(12~)</translation>
    </message>
    <message>
        <source>PC가 보는 주변 AP 기준입니다. 위 표를 참고해 카메라 채널을 선택하세요.</source>
        <translation>PC가 보는 주변 AP 기준입니다. 위 표를 참고해 카메라 채널을 선택하세요.</translation>
    </message>
</context>
<context>
    <name>RecordingSettingsTab</name>
    <message>
        <source>녹화 출력 프로파일</source>
        <translation>녹화 출력 프로파일</translation>
    </message>
    <message>
        <source>녹화 MP4의 최종 해상도·FPS입니다.</source>
        <translation>녹화 MP4의 최종 해상도·FPS입니다.</translation>
    </message>
    <message>
        <source>녹화 중에는 변경되지 않으며 다음 녹화부터 적용됩니다.</source>
        <translation>녹화 중에는 변경되지 않으며 다음 녹화부터 적용됩니다.</translation>
    </message>
    <message>
        <source>영상 품질</source>
        <translation>영상 품질</translation>
    </message>
    <message>
        <source>영상 압축 품질을 선택합니다.</source>
        <translation>영상 압축 품질을 선택합니다.</translation>
    </message>
    <message>
        <source>녹화 큐 드롭: %1 — 영상 품질을 표준/절약으로 선택하세요.</source>
        <translation>녹화 큐 드롭: %1 — 영상 품질을 표준/절약으로 선택하세요.</translation>
    </message>
    <message>
        <source>카메라 해상도 / FPS</source>
        <translation>카메라 해상도 / FPS</translation>
    </message>
    <message>
        <source>선택한 모드를 카메라에 적용하고 검증하는 중입니다…</source>
        <translation>선택한 모드를 카메라에 적용하고 검증하는 중입니다…</translation>
    </message>
    <message>
        <source>적용에 실패하여 이전 정상 모드로 복구했습니다.</source>
        <translation>적용에 실패하여 이전 정상 모드로 복구했습니다.</translation>
    </message>
    <message>
        <source>성능 저하가 지속되고 있습니다. 영상 품질을 표준/절약으로 선택하세요.</source>
        <translation>성능 저하가 지속되고 있습니다. 영상 품질을 표준/절약으로 선택하세요.</translation>
    </message>
    <message>
        <source>오류: %1</source>
        <translation>오류: %1</translation>
    </message>
    <message>
        <source>지원 모드를 불러오는 중이거나 장치가 오프라인입니다. 협상: %1</source>
        <translation>지원 모드를 불러오는 중이거나 장치가 오프라인입니다. 협상: %1</translation>
    </message>
    <message>
        <source>지원 모드를 불러오는 중이거나 장치가 오프라인입니다.</source>
        <translation>지원 모드를 불러오는 중이거나 장치가 오프라인입니다.</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 입력 모드를 변경할 수 없습니다.</source>
        <translation>녹화 중에는 카메라 입력 모드를 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>요청: 표준 → 적용: %1</source>
        <translation>요청: 표준 → 적용: %1</translation>
    </message>
    <message>
        <source>적용 품질: %1</source>
        <translation>적용 품질: %1</translation>
    </message>
    <message>
        <source>대체 인코더가 사용되었습니다.</source>
        <translation>대체 인코더가 사용되었습니다.</translation>
    </message>
    <message>
        <source>현재 파일</source>
        <translation>현재 파일</translation>
    </message>
    <message>
        <source>(녹화 중이 아님)</source>
        <translation>(녹화 중이 아님)</translation>
    </message>
    <message>
        <source>설정 다시 불러오기</source>
        <translation>설정 다시 불러오기</translation>
    </message>
</context>
</TS>
