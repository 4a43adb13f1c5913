/*
 * Serves a generated H.264 picture over RTSP from a GLib main loop on a thread of its own. start()
 * builds the context, server, mount point and listening source on the caller's thread and starts
 * the loop last. From then on, closing clients goes through runOnLoopThread(), which blocks the
 * caller until the loop has done it. The destructor ends the streaming, then the loop, and only
 * then releases what the thread used.
 */
#include "RtspTestServer.h"

#include <gst/rtsp-server/rtsp-server.h>

#include <QMutex>
#include <QWaitCondition>

#include <functional>
#include <thread>

namespace pavo::test {

struct RtspTestServer::Impl
{
    GMainContext *context = nullptr;
    GMainLoop *loop = nullptr;
    GstRTSPServer *server = nullptr;
    guint sourceId = 0;
    int port = 0;
    QString address;
    QString error;
    std::thread thread;
};

namespace {

GstRTSPFilterResult removeClient(GstRTSPServer *, GstRTSPClient *, gpointer)
{
    return GST_RTSP_FILTER_REMOVE;
}

// The server's sources and its clients' connection watches are dispatched
// by the loop's thread; closing a client from another thread races with a
// dispatch reading its connection (GIO then spins on a stream that is
// gone). So the work runs on the loop's thread and this waits for it.
void runOnLoopThread(GMainContext *context, const std::function<void()> &work)
{
    // Lives on the caller's stack; the loop's thread may point into it because the caller waits
    // for finished.
    struct Call
    {
        const std::function<void()> *work;
        QMutex mutex;
        QWaitCondition done;
        bool finished = false;
    } call{&work};
    g_main_context_invoke(
        context,
        [](gpointer data) -> gboolean {
            auto *call = static_cast<Call *>(data);
            (*call->work)();
            QMutexLocker lock(&call->mutex);
            call->finished = true;
            call->done.wakeAll();
            return G_SOURCE_REMOVE;
        },
        &call);
    QMutexLocker lock(&call.mutex);
    // The flag covers work that finished before this lock was taken, when the wake-up has already
    // gone by, and wake-ups without a cause.
    while (!call.finished)
        call.done.wait(&call.mutex);
}

} // namespace

RtspTestServer::RtspTestServer() : m_impl(std::make_unique<Impl>()) {}

RtspTestServer::~RtspTestServer()
{
    if (m_impl->loop) {
        // Besides closing clients this waits for a dispatch, so the loop is known to be running
        // when it is told to quit. A quit that came before g_main_loop_run() would be lost and the
        // join would hang.
        stopStreaming();
        g_main_loop_quit(m_impl->loop);
        if (m_impl->thread.joinable())
            m_impl->thread.join();
        g_main_loop_unref(m_impl->loop);
    }
    if (m_impl->server)
        g_object_unref(m_impl->server);
    if (m_impl->context)
        g_main_context_unref(m_impl->context);
}

QString RtspTestServer::missingFactory()
{
    // Looks in GStreamer's registry, so gst_init() must have run; start() does not call it. A
    // factory that is found comes with a reference, given back below.
    for (const char *name : {"videotestsrc", "x264enc", "rtph264pay"}) {
        GstElementFactory *factory = gst_element_factory_find(name);
        if (!factory)
            return QLatin1String(name);
        gst_object_unref(factory);
    }
    return QString();
}

QString RtspTestServer::privateNetworkSkipReason()
{
    if (qgetenv("PAVO_TEST_PRIVATE_NETNS") != "1")
        return QStringLiteral("needs the network namespace of run-with-fake-nmcli.sh --private-net");
    gst_init(nullptr, nullptr);
    const QString missing = missingFactory();
    return missing.isEmpty() ? QString() : QStringLiteral("GStreamer element missing: ") + missing;
}

bool RtspTestServer::start(const Stream &stream)
{
    if (const QString missing = missingFactory(); !missing.isEmpty()) {
        m_impl->error = QStringLiteral("GStreamer element '%1' is not installed").arg(missing);
        return false;
    }
    m_impl->context = g_main_context_new();
    m_impl->server = gst_rtsp_server_new();
    m_impl->address = stream.address;
    gst_rtsp_server_set_address(m_impl->server, stream.address.toUtf8().constData());
    // Port 0 becomes the service "0", for which the system picks a free port; the real number is
    // read back once bound.
    gst_rtsp_server_set_service(m_impl->server, QByteArray::number(stream.port).constData());
    // Clients are served on the server's own loop thread, not on threads of
    // the server's pool: a client closed while its pool thread dispatched
    // the connection's watch left that thread spinning on a stream that was
    // gone, and closing clients from here is then one thread's business.
    GstRTSPThreadPool *threads = gst_rtsp_server_get_thread_pool(m_impl->server);
    gst_rtsp_thread_pool_set_max_threads(threads, 0);
    g_object_unref(threads);

    GstRTSPMediaFactory *factory = gst_rtsp_media_factory_new();
    // %3 fills two places: at 30 fps the rate is 30/1 and a key frame comes at least every 30
    // frames, so a new viewer waits about a second for a picture it can decode. The media factory
    // finds the stream by the name pay0.
    const QByteArray launch =
        QStringLiteral("( videotestsrc is-live=true pattern=%4 ! video/x-raw,width=%1,height=%2,framerate=%3/1 "
                       "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=%3 "
                       "! rtph264pay name=pay0 pt=96 config-interval=1 )")
            .arg(stream.width)
            .arg(stream.height)
            .arg(stream.fps)
            .arg(stream.pattern)
            .toUtf8();
    gst_rtsp_media_factory_set_launch(factory, launch.constData());
    gst_rtsp_media_factory_set_shared(factory, TRUE);
    GstRTSPMountPoints *mounts = gst_rtsp_server_get_mount_points(m_impl->server);
    // The mount points take over the factory's reference, so only mounts is released here.
    gst_rtsp_mount_points_add_factory(mounts, "/live", factory);
    g_object_unref(mounts);

    GError *error = nullptr;
    GSource *source = gst_rtsp_server_create_source(m_impl->server, nullptr, &error);
    if (!source) {
        m_impl->error = QString::fromUtf8(error ? error->message : "cannot create the server source");
        g_clear_error(&error);
        return false;
    }
    m_impl->sourceId = g_source_attach(source, m_impl->context);
    g_source_unref(source);
    m_impl->port = gst_rtsp_server_get_bound_port(m_impl->server);

    m_impl->loop = g_main_loop_new(m_impl->context, FALSE);
    m_impl->thread = std::thread([impl = m_impl.get()] {
        g_main_context_push_thread_default(impl->context);
        g_main_loop_run(impl->loop);
        g_main_context_pop_thread_default(impl->context);
    });
    return true;
}

void RtspTestServer::stopStreaming()
{
    // Without a loop nothing would dispatch the work, and the caller would wait for ever.
    if (!m_impl->server || !m_impl->loop)
        return;
    Impl *impl = m_impl.get();
    runOnLoopThread(impl->context, [impl] {
        // The listening source goes first, in the same dispatch as the clients, so no connection
        // is accepted between the two steps. The zeroed id lets a second call skip it.
        if (impl->sourceId) {
            if (GSource *source = g_main_context_find_source_by_id(impl->context, impl->sourceId))
                g_source_destroy(source);
            impl->sourceId = 0;
        }
        gst_rtsp_server_client_filter(impl->server, removeClient, nullptr);
    });
}

int RtspTestServer::port() const { return m_impl->port; }

QString RtspTestServer::url() const
{
    return QStringLiteral("rtsp://%1:%2/live").arg(m_impl->address).arg(m_impl->port);
}

QString RtspTestServer::errorString() const { return m_impl->error; }

} // namespace pavo::test
