/*
 * Keeps Korean status texts as plain char arrays and looks up a translation only when a text is
 * used, so the result follows the translators installed at that moment. The source text is itself
 * the lookup key: editing one here cuts it off from its existing translation.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// The registry's status texts, translated under "QObject" when they are set
// (never re-translated afterwards).
namespace pavo::app::msg {

inline constexpr char kUnregistered[] = "카메라 등록이 해제되었습니다.";
inline constexpr char kUnregisterWhileRecording[] = "녹화 중에는 카메라 등록을 해제할 수 없습니다.";
inline constexpr char kOneWirelessOnly[] = "무선 카메라는 최대 1대까지 등록할 수 있습니다.";
inline constexpr char kCameraAlreadyRegistered[] = "이미 등록된 카메라입니다.";
inline constexpr char kDeviceUsedByOther[] = "다른 등록 카메라가 이미 이 장치를 사용합니다.";
inline constexpr char kSerialEmpty[] = "시리얼 번호를 입력하세요.";
inline constexpr char kSerialWhitespace[] = "시리얼 번호에는 공백을 넣을 수 없습니다.";
inline constexpr char kSerialDigitsOnly[] = "시리얼 번호는 숫자만 입력할 수 있습니다.";
// %1 stands for the length limit and has to be filled with arg() after the lookup, since a filled
// text would no longer match its translation key.
inline constexpr char kSerialMaxLength[] = "시리얼 번호는 %1자 이내로 입력하세요.";
inline constexpr char kSerialTooLong[] = "시리얼 번호가 너무 깁니다.";
inline constexpr char kSerialTaken[] = "이미 등록된 시리얼 번호입니다.";
inline constexpr char kKrt310WiredOnly[] = "KRT310은 유선으로만 등록할 수 있습니다.";
inline constexpr char kInvalidRtspUrl[] = "올바른 RTSP 주소를 입력하세요.";
// The prefix is spelled out here and again in kSsidPrefix of the network name rules; change them
// together.
inline constexpr char kTarkWifiOnly[] = "이 앱에서는 TARK_로 시작하는 카메라 Wi-Fi만 연결할 수 있습니다.";
inline constexpr char kCameraNameFetchFailed[] = "카메라 이름을 가져오지 못했습니다.";
// WirelessIdentityCheck picks this for a network error, kNoModelName for a good status without a
// model, and kNameInfoUnreadable for other statuses.
inline constexpr char kWirelessUnreachable[] =
    "무선 카메라에 연결하지 못했습니다. 네트워크를 확인한 뒤 다시 시도하세요.";
inline constexpr char kNoModelName[] = "카메라가 모델 이름을 반환하지 않았습니다.";
inline constexpr char kNameInfoUnreadable[] = "카메라에서 이름 정보를 읽지 못했습니다.";
inline constexpr char kNameMaxLength[] = "카메라 이름은 %1자 이내로 입력하세요.";
inline constexpr char kNameFolderUnsafe[] = "폴더명으로 사용할 수 없는 특수문자가 포함되어 있습니다.";
inline constexpr char kNameEmpty[] = "카메라 이름이 비어 있습니다.";
inline constexpr char kNameTaken[] = "이미 사용 중인 카메라 이름입니다.";
inline constexpr char kWirelessRegistered[] = "무선 카메라가 등록되었습니다.";
inline constexpr char kWiredRegistered[] = "카메라가 등록되었습니다. (%1)";
inline constexpr char kMissingDeviceIdentity[] = "장치 식별자가 없어 등록할 수 없습니다.";
// Lists the models that normalizeCameraModel returns; a new model has to be added in both places.
inline constexpr char kSelectModel[] = "카메라 모델(KRT310 / KRT510 / ZQ4+)을 선택하세요.";
inline constexpr char kWaitForIdentification[] = "장치 식별이 완료될 때까지 잠시 기다린 뒤 다시 등록하세요.";
inline constexpr char kRenameWhileRecording[] = "녹화 중에는 카메라 이름을 변경할 수 없습니다.";
inline constexpr char kNewDeviceIdentityEmpty[] = "새 장치 식별자가 비어 있습니다.";
inline constexpr char kReassigned[] = "카메라 장치가 다시 배정되었습니다.";
inline constexpr char kAlreadyConnected[] = "이미 연결된 카메라입니다.";
inline constexpr char kNotRegistered[] = "등록된 카메라가 아닙니다.";
inline constexpr char kNoWiredCamera[] = "등록된 유선 카메라가 없습니다.";
inline constexpr char kReconnected[] = "카메라가 다시 연결되었습니다.";
inline constexpr char kDeviceNotFound[] = "장치를 찾을 수 없습니다";
inline constexpr char kSerialMismatch[] = "입력한 S/N가 선택한 카메라와 일치하지 않습니다.";

// Without a matching translation Qt returns the source text, so a missing entry shows up as
// Korean, not as a blank.
inline QString tr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace pavo::app::msg
