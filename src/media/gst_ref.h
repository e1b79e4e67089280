#pragma once

// Owners of GStreamer and GLib references: each lets go of its reference
// when it goes, whichever way the code leaves.

#include <gst/gst.h>
#include <memory>

namespace gstcall {

struct ObjectUnref
{
    void operator()(gpointer p) const { gst_object_unref(p); }
};
struct CapsUnref
{
    void operator()(GstCaps *p) const { gst_caps_unref(p); }
};
struct PromiseUnref
{
    void operator()(GstPromise *p) const { gst_promise_unref(p); }
};
struct SampleUnref
{
    void operator()(GstSample *p) const { gst_sample_unref(p); }
};
struct StructureFree
{
    void operator()(GstStructure *p) const { gst_structure_free(p); }
};
struct IteratorFree
{
    void operator()(GstIterator *p) const { gst_iterator_free(p); }
};
struct ErrorFree
{
    void operator()(GError *p) const { g_error_free(p); }
};
struct TextFree
{
    void operator()(gchar *p) const { g_free(p); }
};
// An element brought to NULL before its reference goes (a pipeline).
struct ElementStop
{
    void operator()(GstElement *p) const
    {
        gst_element_set_state(p, GST_STATE_NULL);
        gst_object_unref(p);
    }
};
// A list of objects, each with a reference, as gst_device_monitor_get_devices gives it.
struct ObjectListFree
{
    void operator()(GList *p) const { g_list_free_full(p, gst_object_unref); }
};

// A GstObject (element, pad, device, bus, clock...) with one reference.
template <typename T> using GstRef = std::unique_ptr<T, ObjectUnref>;
using RunningRef = std::unique_ptr<GstElement, ElementStop>;
using CapsRef = std::unique_ptr<GstCaps, CapsUnref>;
using PromiseRef = std::unique_ptr<GstPromise, PromiseUnref>;
using SampleRef = std::unique_ptr<GstSample, SampleUnref>;
using StructureRef = std::unique_ptr<GstStructure, StructureFree>;
using IteratorRef = std::unique_ptr<GstIterator, IteratorFree>;
using ErrorRef = std::unique_ptr<GError, ErrorFree>;
using TextRef = std::unique_ptr<gchar, TextFree>;
using ObjectListRef = std::unique_ptr<GList, ObjectListFree>;

// Takes over a reference the caller was handed (a "transfer full" return).
template <typename T> GstRef<T> owned(T *p)
{
    return GstRef<T>(p);
}
// Takes a reference of its own.
template <typename T> GstRef<T> shared(T *p)
{
    return GstRef<T>(p ? static_cast<T *>(gst_object_ref(p)) : nullptr);
}

} // namespace gstcall
