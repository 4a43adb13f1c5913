// Each registration gets a bin type of its own, derived from one base that
// wraps the software encoder and carries the tuning properties of the
// hardware families, so the encoder configuration can be read back from it.
// What the stand-in does (pass, swallow or fail its output) is fixed in that
// type's class: an element class keeps the factory it was first made from,
// so a type shared between registrations would find its behaviour through a
// factory that the previous registration already took out of the registry.
#include "FakeH264Encoders.h"

#include <gst/gst.h>

#include <QByteArray>
#include <QHash>
#include <QList>

#include <atomic>

namespace pavo::test {

namespace {

std::atomic<int> g_failAfter{30};

// Factories a stand-in took the name of, one reference each.
QHash<QString, GstPluginFeature *> &replaced()
{
    static QHash<QString, GstPluginFeature *> table;
    return table;
}
// The factory of every registration, one reference each, never dropped: the
// class of a registration's type points to its factory for the life of the
// process, also after unregister() took the factory out of the registry.
QList<GstPluginFeature *> &registeredFactories()
{
    static QList<GstPluginFeature *> list;
    return list;
}

// The software encoder every stand-in wraps, loaded and held before any
// stand-in can take its name. Kept for the life of the process.
GstElementFactory *softwareEncoder()
{
    static GstElementFactory *const factory = [] {
        GstElementFactory *found = gst_element_factory_find("openh264enc");
        if (!found)
            return static_cast<GstElementFactory *>(nullptr);
        GstPluginFeature *loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(found));
        gst_object_unref(found);
        return GST_ELEMENT_FACTORY(loaded);
    }();
    return factory;
}

enum Prop { kPropBitrate = 1, kPropMaxBitrate, kPropGopSize, kPropQualityLevel, kPropTargetUsage, kPropTrellis,
            kPropZeroLatency, kPropCount };

struct PavoFakeH264Enc
{
    GstBin parent;
    GstElement *inner;
    GstPad *sinkGhost;
    GstPad *srcGhost;
    guint values[kPropCount];
    gint passed;
    gint kind;
};
struct PavoFakeH264EncClass
{
    GstBinClass parent;
    // A FakeH264Encoders::Kind, set by the registration's type.
    gint kind;
};

G_DEFINE_ABSTRACT_TYPE(PavoFakeH264Enc, pavo_fake_h264_enc, GST_TYPE_BIN)

GstStaticPadTemplate kSinkTemplate = GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("video/x-raw"));
GstStaticPadTemplate kSrcTemplate = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS("video/x-h264"));

GstPadProbeReturn onEncoded(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    auto *self = static_cast<PavoFakeH264Enc *>(data);
    if (self->kind == int(FakeH264Encoders::Kind::Starving))
        return GST_PAD_PROBE_DROP;
    if (self->kind != int(FakeH264Encoders::Kind::Failing))
        return GST_PAD_PROBE_OK;
    const int passed = g_atomic_int_add(&self->passed, 1);
    if (passed < g_failAfter.load())
        return GST_PAD_PROBE_OK;
    if (passed == g_failAfter.load()) {
        GST_ELEMENT_ERROR(self, STREAM, ENCODE, ("Simulated encoder failure"),
                          ("the fake encoder fails after %d buffers", passed));
    }
    gst_buffer_unref(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = nullptr;
    GST_PAD_PROBE_INFO_FLOW_RETURN(info) = GST_FLOW_ERROR;
    return GST_PAD_PROBE_HANDLED;
}

bool buildInner(PavoFakeH264Enc *self)
{
    if (self->inner)
        return true;
    self->kind = G_TYPE_INSTANCE_GET_CLASS(self, pavo_fake_h264_enc_get_type(), PavoFakeH264EncClass)->kind;
    GstElementFactory *software = softwareEncoder();
    self->inner = software ? gst_element_factory_create(software, "fake_inner_enc") : nullptr;
    if (!self->inner)
        return false;
    gst_bin_add(GST_BIN(self), self->inner);
    GstPad *sink = gst_element_get_static_pad(self->inner, "sink");
    GstPad *src = gst_element_get_static_pad(self->inner, "src");
    gst_ghost_pad_set_target(GST_GHOST_PAD(self->sinkGhost), sink);
    gst_ghost_pad_set_target(GST_GHOST_PAD(self->srcGhost), src);
    gst_pad_add_probe(src, GST_PAD_PROBE_TYPE_BUFFER, onEncoded, self, nullptr);
    gst_object_unref(sink);
    gst_object_unref(src);
    return true;
}

GstStateChangeReturn changeState(GstElement *element, GstStateChange transition)
{
    auto *self = reinterpret_cast<PavoFakeH264Enc *>(element);
    if (transition == GST_STATE_CHANGE_NULL_TO_READY && !buildInner(self))
        return GST_STATE_CHANGE_FAILURE;
    return GST_ELEMENT_CLASS(pavo_fake_h264_enc_parent_class)->change_state(element, transition);
}

void setProperty(GObject *object, guint id, const GValue *value, GParamSpec *)
{
    auto *self = reinterpret_cast<PavoFakeH264Enc *>(object);
    self->values[id] = G_VALUE_HOLDS_BOOLEAN(value) ? guint(g_value_get_boolean(value)) : g_value_get_uint(value);
}

void getProperty(GObject *object, guint id, GValue *value, GParamSpec *)
{
    auto *self = reinterpret_cast<PavoFakeH264Enc *>(object);
    if (G_VALUE_HOLDS_BOOLEAN(value))
        g_value_set_boolean(value, self->values[id] != 0);
    else
        g_value_set_uint(value, self->values[id]);
}

void pavo_fake_h264_enc_class_init(PavoFakeH264EncClass *klass)
{
    GObjectClass *objectClass = G_OBJECT_CLASS(klass);
    objectClass->set_property = setProperty;
    objectClass->get_property = getProperty;
    const auto uintProp = [&](guint id, const char *name, guint max) {
        g_object_class_install_property(objectClass, id,
                                        g_param_spec_uint(name, name, name, 0, max, 0, G_PARAM_READWRITE));
    };
    uintProp(kPropBitrate, "bitrate", 2000000);
    uintProp(kPropMaxBitrate, "max-bitrate", 2000000);
    uintProp(kPropGopSize, "gop-size", 1000);
    uintProp(kPropQualityLevel, "quality-level", 7);
    uintProp(kPropTargetUsage, "target-usage", 7);
    uintProp(kPropTrellis, "trellis", 7);
    g_object_class_install_property(objectClass, kPropZeroLatency,
                                    g_param_spec_boolean("zerolatency", "zerolatency", "zerolatency", FALSE,
                                                         G_PARAM_READWRITE));
    GstElementClass *elementClass = GST_ELEMENT_CLASS(klass);
    elementClass->change_state = changeState;
    gst_element_class_add_static_pad_template(elementClass, &kSinkTemplate);
    gst_element_class_add_static_pad_template(elementClass, &kSrcTemplate);
    gst_element_class_set_static_metadata(elementClass, "PAVO test H.264 encoder", "Codec/Encoder/Video",
                                          "Stands in for a hardware H.264 encoder", "PAVO");
}

void pavo_fake_h264_enc_init(PavoFakeH264Enc *self)
{
    self->sinkGhost = gst_ghost_pad_new_no_target_from_template("sink", gst_static_pad_template_get(&kSinkTemplate));
    self->srcGhost = gst_ghost_pad_new_no_target_from_template("src", gst_static_pad_template_get(&kSrcTemplate));
    gst_element_add_pad(GST_ELEMENT(self), self->sinkGhost);
    gst_element_add_pad(GST_ELEMENT(self), self->srcGhost);
}

void setRegistrationKind(gpointer klass, gpointer kind)
{
    static_cast<PavoFakeH264EncClass *>(klass)->kind = GPOINTER_TO_INT(kind);
}

// A type of its own for one registration of factoryName.
GType registrationType(const QByteArray &factoryName, FakeH264Encoders::Kind kind)
{
    static int registrations = 0;
    const QByteArray typeName =
        QByteArrayLiteral("PavoFakeH264Enc-") + factoryName + '-' + QByteArray::number(++registrations);
    GTypeInfo info{};
    info.class_size = sizeof(PavoFakeH264EncClass);
    info.class_init = setRegistrationKind;
    info.class_data = GINT_TO_POINTER(int(kind));
    info.instance_size = sizeof(PavoFakeH264Enc);
    return g_type_register_static(pavo_fake_h264_enc_get_type(), typeName.constData(), &info, GTypeFlags(0));
}

} // namespace

bool FakeH264Encoders::registerAs(const QString &factoryName, Kind kind)
{
    softwareEncoder();
    const QByteArray name = factoryName.toLatin1();
    GstRegistry *registry = gst_registry_get();
    if (GstPluginFeature *existing = gst_registry_lookup_feature(registry, name.constData())) {
        const bool fake = GST_IS_ELEMENT_FACTORY(existing)
                          && g_type_is_a(gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(existing)),
                                         pavo_fake_h264_enc_get_type());
        if (fake || replaced().contains(factoryName))
            gst_object_unref(existing);
        else
            replaced().insert(factoryName, existing);
    }
    // A feature of the same name is replaced in the registry.
    if (!gst_element_register(nullptr, name.constData(), GST_RANK_NONE, registrationType(name, kind)))
        return false;
    if (GstPluginFeature *factory = gst_registry_lookup_feature(registry, name.constData()))
        registeredFactories().append(factory);
    return true;
}

void FakeH264Encoders::unregister(const QString &factoryName)
{
    const QByteArray name = factoryName.toLatin1();
    GstRegistry *registry = gst_registry_get();
    if (GstPluginFeature *fake = gst_registry_lookup_feature(registry, name.constData())) {
        gst_registry_remove_feature(registry, fake);
        gst_object_unref(fake);
    }
    if (GstPluginFeature *original = replaced().take(factoryName)) {
        gst_registry_add_feature(registry, original);
        gst_object_unref(original);
    }
}

void FakeH264Encoders::setFailAfter(int buffers)
{
    g_failAfter = buffers;
}

int FakeH264Encoders::failAfter()
{
    return g_failAfter.load();
}

} // namespace pavo::test
