#pragma once

#include <gst/gst.h>

#include <memory>
#include <type_traits>

// Owning handles for GStreamer references. Every call site says whether it
// takes over a reference it was given (adopt, transfer full) or takes a new
// one of its own (ref, transfer none).
namespace pavo::video {

struct GstObjectUnref
{
    void operator()(gpointer object) const { gst_object_unref(object); }
};

struct GstMiniObjectUnref
{
    void operator()(gpointer object) const { gst_mini_object_unref(GST_MINI_OBJECT_CAST(object)); }
};

template <typename T>
constexpr bool kIsMiniObject = std::is_same_v<T, GstCaps> || std::is_same_v<T, GstMessage>
                               || std::is_same_v<T, GstSample> || std::is_same_v<T, GstBuffer>
                               || std::is_same_v<T, GstEvent> || std::is_same_v<T, GstQuery>;

template <typename T>
using GstPtr = std::unique_ptr<T, std::conditional_t<kIsMiniObject<T>, GstMiniObjectUnref, GstObjectUnref>>;

// Takes over a reference the caller already owns. A floating object is sunk
// first, so the handle always holds a plain reference.
template <typename T>
GstPtr<T> adopt(T *object)
{
    if constexpr (!kIsMiniObject<T>) {
        if (object && g_object_is_floating(object))
            gst_object_ref_sink(object);
    }
    return GstPtr<T>(object);
}

// Takes a new reference of its own on an object borrowed from someone else.
template <typename T>
GstPtr<T> ref(T *object)
{
    if (!object)
        return GstPtr<T>();
    if constexpr (kIsMiniObject<T>)
        gst_mini_object_ref(GST_MINI_OBJECT_CAST(object));
    else
        gst_object_ref(object);
    return GstPtr<T>(object);
}

// The first of object and its parents, nearest first, for which test is
// true, held by a reference of its own; empty when none is. Elements inside
// a bin post under their own names, so who posted a message is asked this
// way.
template <typename Test>
GstPtr<GstObject> selfOrAncestor(GstObject *object, Test test)
{
    for (GstPtr<GstObject> current = ref(object); current; current = adopt(gst_object_get_parent(current.get()))) {
        if (test(current.get()))
            return current;
    }
    return GstPtr<GstObject>();
}

struct GFreeDeleter
{
    void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter
{
    void operator()(GError *e) const { g_error_free(e); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GstStructureDeleter
{
    void operator()(GstStructure *s) const { gst_structure_free(s); }
};
using GstStructurePtr = std::unique_ptr<GstStructure, GstStructureDeleter>;

// Removes its probe from the pad when destroyed or reset; holds its own pad
// reference so the pad outlives the probe.
class PadProbeGuard
{
public:
    PadProbeGuard() = default;
    PadProbeGuard(GstPtr<GstPad> pad, gulong id) : m_pad(std::move(pad)), m_id(id) {}
    PadProbeGuard(const PadProbeGuard &) = delete;
    PadProbeGuard &operator=(const PadProbeGuard &) = delete;
    PadProbeGuard(PadProbeGuard &&other) noexcept { *this = std::move(other); }
    PadProbeGuard &operator=(PadProbeGuard &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_pad = std::move(other.m_pad);
            m_id = other.m_id;
            other.m_id = 0;
        }
        return *this;
    }
    ~PadProbeGuard() { reset(); }

    void reset()
    {
        if (m_pad && m_id != 0)
            gst_pad_remove_probe(m_pad.get(), m_id);
        m_pad.reset();
        m_id = 0;
    }
    bool isInstalled() const { return m_id != 0; }
    gulong id() const { return m_id; }

private:
    GstPtr<GstPad> m_pad;
    gulong m_id = 0;
};

} // namespace pavo::video
