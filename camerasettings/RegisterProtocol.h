#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The wired camera's settings-port register protocol: 5-byte read requests,
// 9-byte read replies and 9-byte write requests (no reply), framed by STX and
// ETX, big-endian. Pure functions, any thread.
namespace pavo::app {

inline constexpr quint16 kShadingRegister = 0x8011;
inline constexpr quint16 kSenseRegister = 0x8012;
inline constexpr quint16 kFlipMirrorFocusRegister = 0x8018;
inline constexpr quint16 kSaveRegister = 0x801F;

inline constexpr quint8 kShadingTag = 0x34;
inline constexpr quint8 kSenseTag = 0x40;

inline constexpr int kReadReplySize = 9;

// The error texts of the transport (Korean sources of the service's catalogue).
namespace serialtext {
inline constexpr char kNoPort[] = "설정 포트가 없습니다";
inline constexpr char kPortNotFound[] =
    "설정 포트를 찾을 수 없습니다. 케이블 연결을 확인하고 [포트 새로고침] 후 다시 시도하세요.";
inline constexpr char kPortPermission[] = "이 포트를 사용할 권한이 없습니다";
inline constexpr char kPortOpen[] = "설정 포트를 열 수 없습니다";
inline constexpr char kPortOpenTimeout[] = "설정 포트 열기 시간이 초과되었습니다";
inline constexpr char kPortOpenFailed[] = "설정 포트 열기 실패";
inline constexpr char kNotOpen[] = "시리얼 포트가 열려 있지 않습니다";
inline constexpr char kWriteFailed[] = "시리얼 쓰기 실패";
inline constexpr char kReadTimeout[] = "시리얼 읽기 시간 초과";
inline constexpr char kBadFrame[] = "잘못된 시리얼 응답 프레임";
inline constexpr char kReadFailed[] = "카메라 설정 읽기에 실패했습니다";
} // namespace serialtext

QByteArray buildReadRequest(quint16 address);
QByteArray buildWriteRequest(quint16 address, quint32 value);
// The value of a 9-byte reply with STX first and ETX last; nothing otherwise.
std::optional<quint32> parseReadReply(const QByteArray &reply);

quint32 encodeLevelRegister(quint8 tag, int level);
// Bits 16-23 of a level register.
int decodeLevel(quint32 value);
// Flip and mirror are stored inverted: bit 0 set = flip off, bit 8 set =
// mirror off; bit 16 set = focus assist on.
quint32 encodeFlipMirrorFocusRegister(int mirror, int flip, int focus);
void decodeFlipMirrorFocusRegister(quint32 value, int *mirror, int *flip, int *focus);

// "02 20 80 11 03"; "(none)" for no bytes.
QString formatSerialBytes(const QByteArray &bytes);
// "8011": four lower-case hexadecimal digits.
QString formatRegisterAddress(quint16 address);

// The text means the port did not open (as opposed to a camera that did not
// answer).
bool isSettingsPortOpenError(const QString &text);

enum class EnvSwitch { Default, On, Off };
EnvSwitch parseEnvSwitch(const QString &value);

} // namespace pavo::app
