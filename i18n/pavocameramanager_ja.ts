<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ko_KR">
<context>
    <name>QObject</name>
    <message>
        <source>설정을 불러오지 못해 기본값으로 시작합니다.</source>
        <translation>設定を読み込めなかったため、既定値で起動します。</translation>
    </message>
    <message>
        <source>번역 파일을 찾지 못했습니다: %1</source>
        <translation>翻訳ファイルが見つかりません: %1</translation>
    </message>
    <message>
        <source>설정을 저장하지 못했습니다.</source>
        <translation>設定を保存できませんでした。</translation>
    </message>
    <message>
        <source>카메라 등록이 해제되었습니다.</source>
        <translation>カメラの登録を解除しました。</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 등록을 해제할 수 없습니다.</source>
        <translation>녹화 중에는 카메라 등록을 해제할 수 없습니다.</translation>
    </message>
    <message>
        <source>무선 카메라는 최대 1대까지 등록할 수 있습니다.</source>
        <translation>無線カメラは1台まで登録できます。</translation>
    </message>
    <message>
        <source>이미 등록된 카메라입니다.</source>
        <translation>すでに登録されているカメラです。</translation>
    </message>
    <message>
        <source>다른 등록 카메라가 이미 이 장치를 사용합니다.</source>
        <translation>別の登録済みカメラがすでにこのデバイスを使用しています。</translation>
    </message>
    <message>
        <source>시리얼 번호를 입력하세요.</source>
        <translation>シリアル番号を入力してください。</translation>
    </message>
    <message>
        <source>시리얼 번호에는 공백을 넣을 수 없습니다.</source>
        <translation>シリアル番号に空白は使用できません。</translation>
    </message>
    <message>
        <source>시리얼 번호는 숫자만 입력할 수 있습니다.</source>
        <translation>シリアル番号には数字のみ入力できます。</translation>
    </message>
    <message>
        <source>시리얼 번호는 %1자 이내로 입력하세요.</source>
        <translation>シリアル番号は%1文字以内で入力してください。</translation>
    </message>
    <message>
        <source>시리얼 번호가 너무 깁니다.</source>
        <translation>シリアル番号が長すぎます。</translation>
    </message>
    <message>
        <source>이미 등록된 시리얼 번호입니다.</source>
        <translation>このシリアル番号はすでに登録されています。</translation>
    </message>
    <message>
        <source>KRT310은 유선으로만 등록할 수 있습니다.</source>
        <translation>KRT310は有線でのみ登録できます。</translation>
    </message>
    <message>
        <source>올바른 RTSP 주소를 입력하세요.</source>
        <translation>正しいRTSPアドレスを入力してください。</translation>
    </message>
    <message>
        <source>이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.</source>
        <translation>이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.</translation>
    </message>
    <message>
        <source>카메라 이름을 가져오지 못했습니다.</source>
        <translation>カメラ名を取得できませんでした。</translation>
    </message>
    <message>
        <source>무선 카메라에 연결하지 못했습니다. 네트워크를 확인한 뒤 다시 시도하세요.</source>
        <translation>無線カメラに接続できませんでした。ネットワークを確認してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>카메라가 모델 이름을 반환하지 않았습니다.</source>
        <translation>カメラがモデル名を返しませんでした。</translation>
    </message>
    <message>
        <source>카메라에서 이름 정보를 읽지 못했습니다.</source>
        <translation>カメラから名前情報を読み取れませんでした。</translation>
    </message>
    <message>
        <source>카메라 이름은 %1자 이내로 입력하세요.</source>
        <translation>カメラ名は%1文字以内で入力してください。</translation>
    </message>
    <message>
        <source>폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.</source>
        <translation>フォルダー名に使用できない特殊文字が含まれています。</translation>
    </message>
    <message>
        <source>카메라 이름이 비어 있습니다.</source>
        <translation>カメラ名が空です。</translation>
    </message>
    <message>
        <source>이미 사용 중인 카메라 이름입니다.</source>
        <translation>このカメラ名はすでに使用されています。</translation>
    </message>
    <message>
        <source>무선 카메라가 등록되었습니다.</source>
        <translation>無線カメラを登録しました。</translation>
    </message>
    <message>
        <source>카메라가 등록되었습니다. (%1)</source>
        <translation>カメラを登録しました。(%1)</translation>
    </message>
    <message>
        <source>장치 식별자가 없어 등록할 수 없습니다.</source>
        <translation>デバイス識別子がないため登録できません。</translation>
    </message>
    <message>
        <source>카메라 모델(KRT310 / KRT510 / ZQ4+)을 선택하세요.</source>
        <translation>カメラモデル(KRT310 / KRT510 / ZQ4+)を選択してください。</translation>
    </message>
    <message>
        <source>장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.</source>
        <translation>デバイスの識別が完了するまでお待ちいただき、もう一度登録してください。</translation>
    </message>
    <message>
        <source>녹화 중에는 카메라 이름을 변경할 수 없습니다.</source>
        <translation>録画中はカメラ名を変更できません。</translation>
    </message>
    <message>
        <source>새 장치 식별자가 비어 있습니다.</source>
        <translation>新しいデバイス識別子が空です。</translation>
    </message>
    <message>
        <source>카메라 장치가 다시 배정되었습니다.</source>
        <translation>カメラをこのデバイスに再割り当てしました。</translation>
    </message>
    <message>
        <source>이미 연결된 카메라입니다.</source>
        <translation>すでに接続されているカメラです。</translation>
    </message>
    <message>
        <source>등록된 카메라가 아닙니다.</source>
        <translation>登録されたカメラではありません。</translation>
    </message>
    <message>
        <source>등록된 유선 카메라가 없습니다.</source>
        <translation>登録された有線カメラが見つかりません。</translation>
    </message>
    <message>
        <source>카메라가 다시 연결되었습니다.</source>
        <translation>カメラが再接続されました。</translation>
    </message>
    <message>
        <source>장치를 찾을 수 없습니다</source>
        <translation>デバイスが見つかりません</translation>
    </message>
    <message>
        <source>입력한 S/N가 선택한 카메라와 일치하지 않습니다.</source>
        <translation>入力したS/Nは選択したカメラと一致しません。</translation>
    </message>
</context>
<context>
    <name>pavo::app::CameraRegistry</name>
    <message>
        <source>무선 카메라</source>
        <translation>無線カメラ</translation>
    </message>
    <message>
        <source>유선 카메라</source>
        <translation>有線カメラ</translation>
    </message>
</context>
<context>
    <name>CloseIconButton</name>
    <message>
        <source>닫기</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>ConnectionTypeBadge</name>
    <message>
        <source>무선</source>
        <translation>無線</translation>
    </message>
    <message>
        <source>유선</source>
        <translation>有線</translation>
    </message>
</context>
</TS>
