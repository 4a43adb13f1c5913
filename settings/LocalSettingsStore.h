/*
 * Gives QML and the C++ services one object through which to read and change the settings. The
 * persistent values sit in a single SettingsData member and the inline getters read straight from
 * it, so reading one never touches a file. QML works through the properties and the Q_INVOKABLE
 * methods, while plain public methods such as setLayout and setRegisteredCameras can be called
 * from C++ only. Some properties share one change signal, so a handler has to re-read each value
 * behind it. Until a load has filled the member, it holds default values.
 */
#pragma once

#include "SettingsData.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// Forward declarations are enough for the pointers here, but code that calls openIniStore must
// include the QSettings header, because std::unique_ptr needs the complete type to delete it.
class QQmlEngine;
class QSettings;
class QTranslator;

namespace pavo::app {

// Every setting that survives a restart, in memory, in the INI store and in
// its settings.json mirror. Each effective change is written to both files
// at once. GUI thread only.
class LocalSettingsStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int settingsVersion READ settingsVersion CONSTANT)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString recordingBasePath READ recordingBasePath WRITE setRecordingBasePath NOTIFY recordingBasePathChanged)
    Q_PROPERTY(QString recordingQualityPreset READ recordingQualityPreset WRITE setRecordingQualityPreset NOTIFY recordingQualityPresetChanged)
    Q_PROPERTY(QString recordingOutputProfile READ recordingOutputProfile WRITE setRecordingOutputProfile NOTIFY recordingOutputProfileChanged)
    Q_PROPERTY(QString layoutMode READ layoutMode WRITE setLayoutMode NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList layoutSlots READ layoutSlots NOTIFY layoutChanged)
    Q_PROPERTY(QString selectedSlotId READ selectedSlotId WRITE setSelectedSlotId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedRegisteredCameraId READ selectedRegisteredCameraId WRITE setSelectedRegisteredCameraId NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList registeredCameras READ registeredCameras NOTIFY camerasChanged)
    Q_PROPERTY(bool leftPanelCollapsed READ leftPanelCollapsed WRITE setLeftPanelCollapsed NOTIFY leftPanelCollapsedChanged)
    Q_PROPERTY(QString lastRegisterConnectionType READ lastRegisterConnectionType WRITE setLastRegisterConnectionType NOTIFY lastRegisterPrefsChanged)
    Q_PROPERTY(QString lastRegisterCameraModel READ lastRegisterCameraModel WRITE setLastRegisterCameraModel NOTIFY lastRegisterPrefsChanged)
    Q_PROPERTY(QStringList availableLanguages READ availableLanguages CONSTANT)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusChanged)
    Q_PROPERTY(QVariantMap pendingWifiRejoin READ pendingWifiRejoin NOTIFY pendingWifiRejoinChanged)
    // The cameras' factory access-point password. Set in the settings file
    // only, read-only here; it is never logged.
    Q_PROPERTY(QString defaultWifiPassword READ defaultWifiPassword NOTIFY defaultWifiPasswordChanged)

public:
    explicit LocalSettingsStore(QObject *parent = nullptr);
    ~LocalSettingsStore() override;

    // Comes from a compile-time constant and not from the loaded data, so the property can be
    // CONSTANT.
    int settingsVersion() const { return SettingsData::kFormatVersion; }
    QString language() const { return m_data.language; }
    QString recordingBasePath() const { return m_data.recordingBasePath; }
    // The matching fields in m_data are global copies that recordingprefs::syncGlobal refreshes
    // from the selected slot, so they can change when another slot is selected.
    QString recordingQualityPreset() const;
    QString recordingOutputProfile() const;
    QString layoutMode() const { return m_data.layoutMode; }
    // Returned by value: editing the list in QML or C++ leaves m_data as it was. A new list has to
    // go in through setLayout or setLayoutSlots.
    QVariantList layoutSlots() const { return m_data.layoutSlots; }
    QString selectedSlotId() const { return m_data.selectedSlotId; }
    QString selectedRegisteredCameraId() const { return m_data.selectedRegisteredCameraId; }
    QVariantList registeredCameras() const { return m_data.registeredCameras; }
    bool leftPanelCollapsed() const { return m_data.leftPanelCollapsed; }
    QString lastRegisterConnectionType() const { return m_data.lastRegisterConnectionType; }
    QString lastRegisterCameraModel() const { return m_data.lastRegisterCameraModel; }
    QStringList availableLanguages() const;
    QString statusMessage() const { return m_statusMessage; }
    QVariantMap pendingWifiRejoin() const { return m_data.pendingWifiRejoin; }
    // Where the store holds no password, SettingsData::setDefaultWifiPasswordFromStore puts the
    // factory value in this field.
    QString defaultWifiPassword() const { return m_data.defaultWifiPassword; }
    // Kept when SettingsData::resetToDefaults runs, like the pending Wi-Fi rejoin.
    QStringList migrationV6WirelessLog() const { return m_data.migrationV6WirelessLog; }
    bool isLoaded() const { return m_loaded; }

    void setLanguage(const QString &language);
    void setRecordingBasePath(const QString &path);
    void setRecordingQualityPreset(const QString &preset);
    void setRecordingOutputProfile(const QString &profileId);
    void setLayoutMode(const QString &mode);
    void setSelectedSlotId(const QString &slotId);
    void setSelectedRegisteredCameraId(const QString &registeredCameraId);
    void setLeftPanelCollapsed(bool collapsed);
    void setLastRegisterConnectionType(const QString &connectionType);
    void setLastRegisterCameraModel(const QString &cameraModel);

    // Recording folders and preferences per slot and per camera.
    Q_INVOKABLE QString recordingSlotBasePath(int slotIndex) const;
    // Slot numbers are one-based here: 1 stands for "slot-1" and 2 for "slot-2".
    Q_INVOKABLE void setRecordingSlotBasePath(int slotIndex, const QString &path);
    Q_INVOKABLE void clearRecordingSlotBasePath(int slotIndex);
    Q_INVOKABLE QString recordingOutputProfileForSlot(int slotIndex) const;
    Q_INVOKABLE void setRecordingOutputProfileForSlot(int slotIndex, const QString &profileId);
    // The effective profile of a camera with no entry is the default, so the value alone cannot
    // tell "nothing stored" from "default chosen". This query can.
    Q_INVOKABLE bool hasRecordingOutputProfileForCamera(const QString &registeredCameraId) const;
    Q_INVOKABLE QString recordingOutputProfileForCamera(const QString &registeredCameraId) const;
    Q_INVOKABLE void setRecordingOutputProfileForCamera(const QString &registeredCameraId, const QString &profileId);
    Q_INVOKABLE QString recordingEncodingQualityForSlot(int slotIndex) const;
    Q_INVOKABLE void setRecordingEncodingQualityForSlot(int slotIndex, const QString &preset);
    Q_INVOKABLE bool hasRecordingEncodingQualityForCamera(const QString &registeredCameraId) const;
    Q_INVOKABLE QString recordingEncodingQualityForCamera(const QString &registeredCameraId) const;
    Q_INVOKABLE void setRecordingEncodingQualityForCamera(const QString &registeredCameraId, const QString &preset);

    Q_INVOKABLE void load();
    Q_INVOKABLE void save();
    // Takes both preferences in one call; their two properties share lastRegisterPrefsChanged.
    Q_INVOKABLE void setLastRegisterPrefs(const QString &connectionType, const QString &cameraModel);
    Q_INVOKABLE bool setLanguageAndRetranslate(const QString &code);

    // For the other services.
    void setStatusMessage(const QString &text);
    void setQmlEngine(QQmlEngine *engine);
    void applyCurrentLanguage();
    bool installTranslation(const QString &code);
    // Parsed from the selected slot id, so "slot-2" gives 2. An id without a valid number gives 1,
    // which means the result can always be used as a slot index.
    int selectedSlotIndex() const { return m_data.selectedSlotIndex(); }
    // Mode and assignments belong together: both properties notify through layoutChanged, so a
    // handler should read the two of them after it.
    void setLayout(const QString &mode, const QVariantList &assignments);
    void setLayoutSlots(const QVariantList &assignments);
    void setRegisteredCameras(const QVariantList &records);
    QVariantMap formatForCamera(const QString &registeredCameraId) const;
    // Takes the complete map for one camera, keyed by its registered camera id.
    void setFormatForCamera(const QString &registeredCameraId, const QVariantMap &format);
    void removeFormatForCamera(const QString &registeredCameraId);
    QVariantMap previewOutputForCamera(const QString &registeredCameraId) const;
    void setPreviewOutputForCamera(const QString &registeredCameraId, const QVariantMap &setting);
    QVariantMap wiredImageSettingsForCamera(const QString &registeredCameraId) const;
    void setWiredImageSettingsForCamera(const QString &registeredCameraId, const QVariantMap &settings);
    void removeWiredImageSettingsForCamera(const QString &registeredCameraId);
    void clearWiredImageSettings();
    void setPendingWifiRejoin(const QString &registeredCameraId, const QString &targetSsid);
    bool hasPendingWifiRejoin() const;
    void clearPendingWifiRejoin();
    void clearPendingWifiRejoinForCamera(const QString &registeredCameraId);

    // The files: the INI store below the user configuration folder and its
    // mirror in the application configuration folder.
    bool loadFromQSettings();
    // Has no return value; a failed write is noted in m_saveFailed instead.
    void saveToQSettings();
    bool loadFromJsonFile();
    void saveToJsonFile();
    QString settingsJsonPath() const;

    static inline const QString kApplicationName = QStringLiteral("CameraManager");
    static inline const QString kLegacyApplicationName = QStringLiteral("PAVO Camera Manager");
    // The caller owns the returned store. QSettings may hold writes back until sync() or its
    // destructor, so a write error only shows in status() after a sync().
    static std::unique_ptr<QSettings> openIniStore(const QString &application);

signals:
    void languageChanged();
    void recordingBasePathChanged();
    // No property uses this signal or recordingSlotPrefsChanged. The per-slot getters take an
    // argument, and a QML binding that calls such a method is not re-evaluated by itself, so QML
    // has to connect to these signals.
    void recordingSlotBasePathsChanged();
    void recordingQualityPresetChanged();
    void recordingOutputProfileChanged();
    void recordingSlotPrefsChanged();
    void layoutChanged();
    // Covers the selected slot and the selected camera, so it does not say which of them changed.
    void selectionChanged();
    void camerasChanged();
    void leftPanelCollapsedChanged();
    void lastRegisterPrefsChanged();
    void statusChanged();
    void pendingWifiRejoinChanged();
    void defaultWifiPasswordChanged();

private:
    void saveIfLoaded();
    void removeTranslator();
    // Works through a reference, so pass the member of m_data itself and not a copy of it.
    bool setIfDifferent(QString &field, const QString &value);
    // The map is a parameter so that one routine can serve several settings that are keyed by
    // camera id.
    void setPerCameraEntry(QVariantMap &map, const QString &registeredCameraId, const QVariantMap &value);
    void removePerCameraEntry(QVariantMap &map, const QString &registeredCameraId);
    void reportSaveFailure(const QString &file, const QString &reason);
    void moveUnreadableJsonAside();

    // The one in-memory copy of the persistent settings. Both file formats are read into it and
    // written from it.
    SettingsData m_data;
    QString m_statusMessage;
    // Becomes null by itself when the engine is destroyed, so test it before each use.
    QPointer<QQmlEngine> m_engine;
    // A plain pointer, unlike m_engine: nothing resets it when the translator is deleted, so code
    // that deletes the translator must also set this to null.
    QTranslator *m_translator = nullptr;
    // While this is false, m_data may hold nothing but defaults, and saving it would replace the
    // operator's stored settings with them.
    bool m_loaded = false;
    bool m_needsSave = false;
    // Set when an unreadable settings.json could not be moved aside: it may
    // be the only copy of the operator's cameras, so it is never written over.
    bool m_jsonWriteBlocked = false;
    // Set by a write of the current save() that failed.
    bool m_saveFailed = false;
    // The failure text as shown (in the language of that moment), so that a
    // later successful save clears it and no other message.
    QString m_saveFailureMessage;
};

} // namespace pavo::app
