/*
 * Joins an element whose pads appear at run time to a fixed target, which the signal connection
 * keeps alive.
 */
#include "PadAdded.h"

#include "GstOwnership.h"

namespace pavo::video {

namespace {

void onPadAdded(GstElement *, GstPad *newPad, gpointer data)
{
    const GstPtr<GstPad> sinkPad = adopt(gst_element_get_static_pad(GST_ELEMENT(data), "sink"));
    if (sinkPad && !gst_pad_is_linked(sinkPad.get()) && gst_pad_can_link(newPad, sinkPad.get()))
        gst_pad_link(newPad, sinkPad.get());
}

// Runs when the closure goes, on disconnect or with the element; drops the reference taken when
// connecting.
void releaseTarget(gpointer data, GClosure *)
{
    gst_object_unref(data);
}

} // namespace

void connectPadAddedTo(GstElement *element, GstElement *target)
{
    g_signal_connect_data(element, "pad-added", G_CALLBACK(onPadAdded), gst_object_ref(target), releaseTarget,
                          GConnectFlags(0));
}

} // namespace pavo::video
