#pragma once

#include <QString>

#include <memory>

namespace pavo::test {

// A gst-rtsp-server serving an H.264 test picture at "/live", on 127.0.0.1
// and a free port unless told otherwise. Its GLib main loop runs on a thread
// of its own.
class RtspTestServer
{
public:
    struct Stream
    {
        int width = 320;
        int height = 240;
        int fps = 30;
        // videotestsrc's pattern: a moving ball, or "smpte" bars a test can
        // read off the screen.
        QString pattern = QStringLiteral("ball");
        // Where it listens: a camera's own address and port in a namespace.
        QString address = QStringLiteral("127.0.0.1");
        int port = 0;
    };

    RtspTestServer();
    ~RtspTestServer();
    RtspTestServer(const RtspTestServer &) = delete;
    RtspTestServer &operator=(const RtspTestServer &) = delete;

    // False, with errorString() set, when an element is missing or the
    // server cannot bind.
    bool start(const Stream &stream);
    bool start() { return start(Stream()); }
    // Closes every client connection and stops accepting new ones: the
    // stream ends mid-play for whoever is watching.
    void stopStreaming();

    int port() const;
    QString url() const;
    QString errorString() const;
    // The element factories the stream needs, the first missing one, if any.
    static QString missingFactory();
    // Empty inside run-with-fake-nmcli.sh --private-net, where a test may
    // serve a camera on the camera's own address, with every element of the
    // stream at hand; otherwise why not. Initialises GStreamer.
    static QString privateNetworkSkipReason();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace pavo::test
