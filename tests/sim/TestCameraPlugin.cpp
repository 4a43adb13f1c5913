// A GStreamer plug-in that plays wired cameras for tests: a device provider
// whose devices look like the V4L2 devices the player reads, and a source
// element that produces their frames, registered as "pavotestcamsrc" and,
// above the real one, as "v4l2src". Devices are added and removed at run time
// through the provider's action signals "add-device" (path, name, caps, api;
// an empty api reads "v4l2") and "remove-device" (path). The source delivers
// the first of the device's caps structures that the element downstream
// accepts, as a camera runs in one of its modes. A device under
// "/dev/pavo-stalled" never delivers; one under "/dev/pavo-slow" delivers one
// frame of every three at the rate its caps say; one under
// "/dev/pavo-nomem<N>" cannot allocate its buffers on its first N starts; one
// under "/dev/pavo-refused" refuses the mode it is asked for at every start;
// one under "/dev/pavo-broken" fails every start; one under "/dev/pavo-slowplay"
// takes 1.5 s to start streaming; one under "/dev/pavo-slowclose" takes
// 400 ms to close.
//
// A process that cannot reach the provider object (the real application,
// which loads this plug-in through GST_PLUGIN_PATH) is hot-plugged through a
// control file instead: when the environment variable PAVO_TESTCAM_CONTROL
// names a file, the started provider keeps its devices equal to the file's
// lines, read at start and then every 100 ms. Each line is
// "path|display name|caps[|api]"; a new line adds a device, a line that is
// gone removes it, a changed line replaces it. A missing file means no
// devices. Write the file whole and rename it into place, so that a poll
// never sees half of it. The variable belongs to this simulator only.
#include <gst/gst.h>

#include <libintl.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Device node -> the caps its frames have. Written by the provider's action
// signals (the test thread), read by the source at READY (any thread).
std::mutex &tableMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, std::string> &deviceCaps()
{
    static std::map<std::string, std::string> table;
    return table;
}
// Device node -> how often a source has been built for it.
std::map<std::string, int> &startCounts()
{
    static std::map<std::string, int> table;
    return table;
}

// The catalogue of the plug-ins whose V4L2 source this one stands in for:
// its messages come in the system's language, as that source's do.
constexpr const char *kV4l2Catalogue = "gst-plugins-good-1.0";

const char *v4l2Text(const char *english)
{
    return dgettext(kV4l2Catalogue, english);
}

// ---- source element -------------------------------------------------------

struct PavoTestCamSrc
{
    GstBin parent;
    gchar *device;
    gint ioMode;
    GstPad *ghost;
    GstElement *chain;
};
struct PavoTestCamSrcClass
{
    GstBinClass parent;
};

enum { kPropDevice = 1, kPropIoMode };

G_DEFINE_TYPE(PavoTestCamSrc, pavo_test_cam_src, GST_TYPE_BIN)

void srcSetProperty(GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
    auto *self = reinterpret_cast<PavoTestCamSrc *>(object);
    if (id == kPropDevice) {
        g_free(self->device);
        self->device = g_value_dup_string(value);
    } else if (id == kPropIoMode) {
        self->ioMode = g_value_get_int(value);
    } else {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
    }
}

void srcGetProperty(GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
    auto *self = reinterpret_cast<PavoTestCamSrc *>(object);
    if (id == kPropDevice)
        g_value_set_string(value, self->device);
    else if (id == kPropIoMode)
        g_value_set_int(value, self->ioMode);
    else
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void srcFinalize(GObject *object)
{
    g_free(reinterpret_cast<PavoTestCamSrc *>(object)->device);
    G_OBJECT_CLASS(pavo_test_cam_src_parent_class)->finalize(object);
}

// The first structure of the device's caps that downstream accepts, fixed
// where it lists choices only by the source that produces it; null when
// downstream accepts none of them.
GstCaps *negotiatedMode(PavoTestCamSrc *self, const std::string &deviceCaps)
{
    GstCaps *offered = gst_caps_from_string(deviceCaps.c_str());
    GstCaps *accepted = gst_pad_peer_query_caps(self->ghost, nullptr);
    GstCaps *common = gst_caps_intersect_full(offered, accepted, GST_CAPS_INTERSECT_FIRST);
    gst_caps_unref(offered);
    gst_caps_unref(accepted);
    GstCaps *mode = gst_caps_is_empty(common) ? nullptr : gst_caps_copy_nth(common, 0);
    gst_caps_unref(common);
    return mode;
}

GstPadProbeReturn keepOneOfThree(GstPad *, GstPadProbeInfo *, gpointer data)
{
    // Streaming thread only, so the count needs no lock.
    guint &count = *static_cast<guint *>(data);
    return count++ % 3 == 0 ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
}

bool isSlowClose(const std::string &path)
{
    return path.rfind("/dev/pavo-slowclose", 0) == 0;
}

// Builds videotestsrc ! capsfilter [! jpegenc] for the negotiated mode.
bool buildChain(PavoTestCamSrc *self)
{
    if (self->chain)
        return true;
    std::string caps;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        const auto it = deviceCaps().find(self->device ? self->device : "");
        if (it == deviceCaps().end()) {
            GST_ELEMENT_ERROR(self, RESOURCE, NOT_FOUND, ("Cannot identify device '%s'.", self->device ? self->device : ""),
                              ("no test camera at this path"));
            return false;
        }
        caps = it->second;
    }
    // A device under "/dev/pavo-nomem<N>" cannot allocate its buffers on its
    // first N starts (every start without a number), as a busy USB bus
    // makes a real camera do; the error is the one the V4L2 source posts.
    const std::string path = self->device;
    if (path.rfind("/dev/pavo-nomem", 0) == 0) {
        const std::string count = path.substr(std::string("/dev/pavo-nomem").size());
        const int failures = count.empty() ? -1 : std::atoi(count.c_str());
        int started = 0;
        {
            std::lock_guard<std::mutex> lock(tableMutex());
            started = startCounts()[path]++;
        }
        if (failures < 0 || started < failures) {
            GST_ELEMENT_ERROR(self, RESOURCE, SETTINGS, ("%s", v4l2Text("Failed to allocate required memory.")),
                              ("Buffer pool activation failed"));
            return false;
        }
    }
    // A device under "/dev/pavo-refused" refuses the mode: the same code as
    // a buffer pool that fails, another cause.
    if (path.rfind("/dev/pavo-refused", 0) == 0) {
        GST_ELEMENT_ERROR(self, RESOURCE, SETTINGS, (v4l2Text("Device '%s' cannot capture at %dx%d"), path.c_str(), 640, 480),
                          ("Call to S_FMT failed for YUYV @ 640x480: Invalid argument"));
        return false;
    }
    // A device under "/dev/pavo-broken" fails every start for another reason.
    if (path.rfind("/dev/pavo-broken", 0) == 0) {
        GST_ELEMENT_ERROR(self, RESOURCE, FAILED, ("Device is broken."), ("test camera %s", path.c_str()));
        return false;
    }
    GstCaps *mode = negotiatedMode(self, caps);
    if (!mode) {
        GST_ELEMENT_ERROR(self, STREAM, FORMAT, ("Device '%s' cannot capture in the specified format", self->device),
                          ("no listed mode is accepted downstream"));
        return false;
    }
    GstStructure *structure = gst_caps_get_structure(mode, 0);
    const bool jpeg = gst_structure_has_name(structure, "image/jpeg");
    if (jpeg) {
        gst_structure_set_name(structure, "video/x-raw");
        gst_structure_set(structure, "format", G_TYPE_STRING, "I420", nullptr);
    }
    // A device under "/dev/pavo-stalled" opens but never delivers a frame.
    const bool stalled = path.rfind("/dev/pavo-stalled", 0) == 0;
    GstElement *chain = gst_bin_new(nullptr);
    GstElement *source = gst_element_factory_make(stalled ? "appsrc" : "videotestsrc", nullptr);
    GstElement *filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement *encoder = jpeg ? gst_element_factory_make("jpegenc", nullptr) : nullptr;
    if (!source || !filter || (jpeg && !encoder)) {
        for (GstElement *element : {chain, source, filter, encoder}) {
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        }
        gst_caps_unref(mode);
        GST_ELEMENT_ERROR(self, CORE, MISSING_PLUGIN, ("Cannot build test camera"), ("an element is missing"));
        return false;
    }
    if (stalled)
        g_object_set(source, "is-live", FALSE, "format", GST_FORMAT_TIME, "caps", mode, nullptr);
    else
        g_object_set(source, "is-live", TRUE, nullptr);
    g_object_set(filter, "caps", mode, nullptr);
    gst_caps_unref(mode);
    gst_bin_add_many(GST_BIN(chain), source, filter, nullptr);
    GstElement *last = filter;
    if (encoder) {
        gst_bin_add(GST_BIN(chain), encoder);
        last = encoder;
    }
    if (!gst_element_link(source, filter) || (encoder && !gst_element_link(filter, encoder))) {
        gst_object_unref(gst_object_ref_sink(chain));
        GST_ELEMENT_ERROR(self, CORE, FAILED, ("Cannot build test camera"), ("linking failed"));
        return false;
    }
    GstPad *filtered = gst_element_get_static_pad(filter, "src");
    if (path.rfind("/dev/pavo-slow", 0) == 0 && !isSlowClose(path))
        gst_pad_add_probe(filtered, GST_PAD_PROBE_TYPE_BUFFER, keepOneOfThree, new guint(0),
                          [](gpointer count) { delete static_cast<guint *>(count); });
    gst_object_unref(filtered);
    GstPad *end = gst_element_get_static_pad(last, "src");
    gst_element_add_pad(chain, gst_ghost_pad_new("src", end));
    gst_object_unref(end);

    gst_bin_add(GST_BIN(self), chain);
    GstPad *inner = gst_element_get_static_pad(chain, "src");
    gst_ghost_pad_set_target(GST_GHOST_PAD(self->ghost), inner);
    gst_object_unref(inner);
    gst_element_sync_state_with_parent(chain);
    self->chain = chain;
    return true;
}

GstStateChangeReturn srcChangeState(GstElement *element, GstStateChange transition)
{
    auto *self = reinterpret_cast<PavoTestCamSrc *>(element);
    if (transition == GST_STATE_CHANGE_NULL_TO_READY && !buildChain(self))
        return GST_STATE_CHANGE_FAILURE;
    // A device under "/dev/pavo-slowplay" takes 1.5 s to start streaming.
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED && self->device
        && std::string(self->device).rfind("/dev/pavo-slowplay", 0) == 0)
        g_usleep(1500 * 1000);
    const GstStateChangeReturn result =
        GST_ELEMENT_CLASS(pavo_test_cam_src_parent_class)->change_state(element, transition);
    // A device under "/dev/pavo-slowclose" takes 400 ms to close, as a USB
    // camera can take to stop streaming and let go of its device.
    if (transition == GST_STATE_CHANGE_READY_TO_NULL && self->device && isSlowClose(self->device))
        g_usleep(400 * 1000);
    return result;
}

GstStaticPadTemplate kSrcTemplate =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS("video/x-raw; image/jpeg"));

void pavo_test_cam_src_class_init(PavoTestCamSrcClass *klass)
{
    GObjectClass *objectClass = G_OBJECT_CLASS(klass);
    objectClass->set_property = srcSetProperty;
    objectClass->get_property = srcGetProperty;
    objectClass->finalize = srcFinalize;
    g_object_class_install_property(objectClass, kPropDevice,
                                    g_param_spec_string("device", "Device", "Device node", nullptr, G_PARAM_READWRITE));
    g_object_class_install_property(objectClass, kPropIoMode,
                                    g_param_spec_int("io-mode", "I/O mode", "Accepted and ignored", 0, 5, 0,
                                                     G_PARAM_READWRITE));
    GstElementClass *elementClass = GST_ELEMENT_CLASS(klass);
    elementClass->change_state = srcChangeState;
    gst_element_class_add_static_pad_template(elementClass, &kSrcTemplate);
    gst_element_class_set_static_metadata(elementClass, "PAVO test camera source", "Source/Video",
                                          "Frames of a simulated wired camera", "PAVO");
}

void pavo_test_cam_src_init(PavoTestCamSrc *self)
{
    self->ghost = gst_ghost_pad_new_no_target_from_template("src", gst_static_pad_template_get(&kSrcTemplate));
    gst_element_add_pad(GST_ELEMENT(self), self->ghost);
    GST_OBJECT_FLAG_SET(self, GST_ELEMENT_FLAG_SOURCE);
}

// ---- device ---------------------------------------------------------------

struct PavoTestCamDevice
{
    GstDevice parent;
    gchar *path;
};
struct PavoTestCamDeviceClass
{
    GstDeviceClass parent;
};

G_DEFINE_TYPE(PavoTestCamDevice, pavo_test_cam_device, GST_TYPE_DEVICE)

GstElement *deviceCreateElement(GstDevice *device, const gchar *name)
{
    GstElement *element = gst_element_factory_make("pavotestcamsrc", name);
    if (element)
        g_object_set(element, "device", reinterpret_cast<PavoTestCamDevice *>(device)->path, nullptr);
    return element;
}

void deviceFinalize(GObject *object)
{
    g_free(reinterpret_cast<PavoTestCamDevice *>(object)->path);
    G_OBJECT_CLASS(pavo_test_cam_device_parent_class)->finalize(object);
}

void pavo_test_cam_device_class_init(PavoTestCamDeviceClass *klass)
{
    GST_DEVICE_CLASS(klass)->create_element = deviceCreateElement;
    G_OBJECT_CLASS(klass)->finalize = deviceFinalize;
}

void pavo_test_cam_device_init(PavoTestCamDevice *) {}

GstDevice *newDevice(const gchar *path, const gchar *name, const gchar *capsText, const gchar *api)
{
    GstCaps *caps = gst_caps_from_string(capsText);
    const std::string objectPath = std::string("v4l2:") + path;
    GstStructure *properties = gst_structure_new("v4l2deviceprovider", "device.api", G_TYPE_STRING, api,
                                                 "api.v4l2.path", G_TYPE_STRING, path, "device.path", G_TYPE_STRING,
                                                 path, "object.path", G_TYPE_STRING, objectPath.c_str(), nullptr);
    auto *device = static_cast<PavoTestCamDevice *>(g_object_new(pavo_test_cam_device_get_type(), "display-name", name,
                                                                 "device-class", "Video/Source", "caps", caps,
                                                                 "properties", properties, nullptr));
    device->path = g_strdup(path);
    gst_caps_unref(caps);
    gst_structure_free(properties);
    return GST_DEVICE(device);
}

// ---- device provider ------------------------------------------------------

class ControlFileWatcher;

struct PavoTestCamProvider
{
    GstDeviceProvider parent;
    // Set while started with a control file.
    ControlFileWatcher *watcher;
};
struct PavoTestCamProviderClass
{
    GstDeviceProviderClass parent;
};

G_DEFINE_TYPE(PavoTestCamProvider, pavo_test_cam_provider, GST_TYPE_DEVICE_PROVIDER)

void providerAddDevice(GstDeviceProvider *provider, const gchar *path, const gchar *name, const gchar *caps,
                       const gchar *api)
{
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        deviceCaps()[path] = caps;
    }
    gst_device_provider_device_add(provider, newDevice(path, name, caps, api && *api ? api : "v4l2"));
}

void providerRemoveDevice(GstDeviceProvider *provider, const gchar *path)
{
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        deviceCaps().erase(path);
    }
    // The list is read under the object lock alone: the provider's start
    // lock is held while the control file watcher is started and stopped.
    GList *matches = nullptr;
    GST_OBJECT_LOCK(provider);
    for (GList *item = provider->devices; item; item = item->next) {
        if (g_strcmp0(reinterpret_cast<PavoTestCamDevice *>(item->data)->path, path) == 0)
            matches = g_list_prepend(matches, gst_object_ref(item->data));
    }
    GST_OBJECT_UNLOCK(provider);
    for (GList *item = matches; item; item = item->next)
        gst_device_provider_device_remove(provider, GST_DEVICE(item->data));
    g_list_free_full(matches, gst_object_unref);
}

// ---- control file ---------------------------------------------------------

// Keeps the provider's devices equal to the lines of the control file, on a
// thread of its own (the application may run no GLib main loop).
class ControlFileWatcher
{
public:
    ControlFileWatcher(GstDeviceProvider *provider, std::string path) : m_provider(provider), m_path(std::move(path))
    {
        sync();
        m_thread = std::thread([this] { run(); });
    }
    ~ControlFileWatcher()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stopping; })) {
            lock.unlock();
            sync();
            lock.lock();
        }
    }

    // Path -> the line that describes it; the first line of a path wins.
    static std::map<std::string, std::string> parse(const std::string &text)
    {
        std::map<std::string, std::string> lines;
        std::istringstream stream(text);
        std::string line;
        while (std::getline(stream, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::string::size_type bar = line.find('|');
            if (bar == 0 || bar == std::string::npos || line.find('|', bar + 1) == std::string::npos)
                continue;
            lines.emplace(line.substr(0, bar), line);
        }
        return lines;
    }

    void add(const std::string &line)
    {
        std::string fields[4];
        std::istringstream stream(line);
        for (std::string &field : fields)
            std::getline(stream, field, '|');
        providerAddDevice(m_provider, fields[0].c_str(), fields[1].c_str(), fields[2].c_str(), fields[3].c_str());
    }

    void sync()
    {
        std::ifstream file(m_path);
        std::ostringstream text;
        if (file)
            text << file.rdbuf();
        if (m_applied && text.str() == m_text)
            return;
        m_text = text.str();
        m_applied = true;
        const std::map<std::string, std::string> wanted = parse(m_text);
        for (auto it = m_lines.begin(); it != m_lines.end();) {
            const auto found = wanted.find(it->first);
            if (found == wanted.end() || found->second != it->second) {
                providerRemoveDevice(m_provider, it->first.c_str());
                it = m_lines.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto &[path, line] : wanted) {
            if (m_lines.emplace(path, line).second)
                add(line);
        }
    }

    GstDeviceProvider *m_provider; // outlives the watcher: stop destroys it
    const std::string m_path;
    std::string m_text;
    bool m_applied = false;
    std::map<std::string, std::string> m_lines; // the devices the file added
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

gboolean providerStart(GstDeviceProvider *provider)
{
    const gchar *control = g_getenv("PAVO_TESTCAM_CONTROL");
    if (control && *control)
        reinterpret_cast<PavoTestCamProvider *>(provider)->watcher = new ControlFileWatcher(provider, control);
    return TRUE;
}

void providerStop(GstDeviceProvider *provider)
{
    auto *self = reinterpret_cast<PavoTestCamProvider *>(provider);
    delete self->watcher;
    self->watcher = nullptr;
}

void pavo_test_cam_provider_class_init(PavoTestCamProviderClass *klass)
{
    GstDeviceProviderClass *providerClass = GST_DEVICE_PROVIDER_CLASS(klass);
    providerClass->start = providerStart;
    providerClass->stop = providerStop;
    gst_device_provider_class_set_static_metadata(providerClass, "PAVO test camera provider", "Video/Source",
                                                  "Simulated wired cameras", "PAVO");
    g_signal_new_class_handler("add-device", G_TYPE_FROM_CLASS(klass),
                               GSignalFlags(G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION), G_CALLBACK(providerAddDevice),
                               nullptr, nullptr, nullptr, G_TYPE_NONE, 4, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING,
                               G_TYPE_STRING);
    g_signal_new_class_handler("remove-device", G_TYPE_FROM_CLASS(klass),
                               GSignalFlags(G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION), G_CALLBACK(providerRemoveDevice),
                               nullptr, nullptr, nullptr, G_TYPE_NONE, 1, G_TYPE_STRING);
}

void pavo_test_cam_provider_init(PavoTestCamProvider *) {}

gboolean pluginInit(GstPlugin *plugin)
{
    bind_textdomain_codeset(kV4l2Catalogue, "UTF-8");
    const GType source = pavo_test_cam_src_get_type();
    return gst_element_register(plugin, "pavotestcamsrc", GST_RANK_NONE, source)
           && gst_element_register(plugin, "v4l2src", GST_RANK_PRIMARY + 1, source)
           && gst_device_provider_register(plugin, "pavotestcamprovider", GST_RANK_PRIMARY,
                                           pavo_test_cam_provider_get_type());
}

} // namespace

#define PACKAGE "pavo-tests"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, pavotestcam, "Simulated wired cameras for tests", pluginInit,
                  "0.1.0", "LGPL", "PAVO tests", "https://localhost/")
