#pragma once

#include "GstOwnership.h"

#include <QString>

namespace pavo::test {

// The simulated wired cameras of the test plug-in, loaded into this process's
// registry, where its source stands in for "v4l2src".
class TestCameras
{
public:
    // Empty when loaded; otherwise why not.
    static QString load()
    {
        // The real V4L2 plug-in registers "v4l2src" again when it loads, as a
        // device monitor makes it do; loaded first, it is ours that stays.
        if (GstPlugin *v4l2 = gst_plugin_load_by_name("video4linux2"))
            gst_object_unref(v4l2);
        GError *error = nullptr;
        GstPlugin *plugin = gst_plugin_load_file(PAVO_TEST_CAMERA_PLUGIN, &error);
        if (!plugin) {
            const QString why = QString::fromUtf8(error ? error->message : "unknown");
            g_clear_error(&error);
            return why;
        }
        gst_object_unref(plugin);
        const video::GstPtr<GstPluginFeature> factory =
            video::adopt(GST_PLUGIN_FEATURE(gst_element_factory_find("v4l2src")));
        if (!factory || QLatin1String(gst_plugin_feature_get_plugin_name(factory.get())) != QLatin1String("pavotestcam"))
            return QStringLiteral("the test source does not replace v4l2src");
        return QString();
    }

    // Started as a device monitor would, so hot-plugged devices are listed.
    TestCameras() : m_provider(video::adopt(gst_device_provider_factory_get_by_name("pavotestcamprovider")))
    {
        m_started = m_provider && gst_device_provider_start(m_provider.get());
    }
    ~TestCameras()
    {
        if (m_started)
            gst_device_provider_stop(m_provider.get());
    }
    bool isValid() const { return m_started; }

    // The device as the provider announces it (transfer full); an empty api
    // reads "v4l2".
    video::GstPtr<GstDevice> add(const QString &path, const QString &caps, const QString &api = QString(),
                                 const QString &name = QStringLiteral("PAVO KRT310"))
    {
        g_signal_emit_by_name(m_provider.get(), "add-device", path.toUtf8().constData(), name.toUtf8().constData(),
                              caps.toUtf8().constData(), api.toUtf8().constData());
        return find(path);
    }
    void remove(const QString &path) { g_signal_emit_by_name(m_provider.get(), "remove-device", path.toUtf8().constData()); }

    video::GstPtr<GstDevice> find(const QString &path) const
    {
        video::GstPtr<GstDevice> found;
        GList *devices = gst_device_provider_get_devices(m_provider.get());
        for (GList *item = devices; item; item = item->next) {
            GstStructure *properties = gst_device_get_properties(GST_DEVICE(item->data));
            if (path == QLatin1String(gst_structure_get_string(properties, "api.v4l2.path")))
                found = video::ref(GST_DEVICE(item->data));
            gst_structure_free(properties);
        }
        g_list_free_full(devices, gst_object_unref);
        return found;
    }

private:
    video::GstPtr<GstDeviceProvider> m_provider;
    bool m_started = false;
};

} // namespace pavo::test
