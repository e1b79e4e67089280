/*
 * Picks one device from those GStreamer lists for a class. chosenDevice() reads each device into
 * DeviceFacts, and chooseDevice() decides on these plain facts alone, by an index that must match
 * the device list.
 */
#include "media/device_choice.h"

#include "media/gst_ref.h"

using namespace gstcall;

DeviceFacts DeviceFacts::of(const GstStructure *properties)
{
    DeviceFacts out;
    if (!properties)
        return out;
    gboolean isDefault = FALSE;
    out.isDefault = gst_structure_get_boolean(properties, "is-default", &isDefault) && isDefault;
    const gchar *deviceClass = gst_structure_get_string(properties, "device.class");
    out.monitor = g_strcmp0(deviceClass, "monitor") == 0;
    return out;
}

DeviceFacts DeviceFacts::of(GstDevice *device)
{
    const StructureRef properties(gst_device_get_properties(device));
    DeviceFacts out = of(properties.get());
    // Reading a property the class lacks makes GLib warn, so it is looked up first. Either source
    // saying "default" is enough.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(device), "is-default")) {
        gboolean isDefault = FALSE;
        g_object_get(device, "is-default", &isDefault, nullptr);
        out.isDefault = out.isDefault || isDefault;
    }
    out.monitor = out.monitor || gst_device_has_classes(device, "Monitor");
    return out;
}

qsizetype chooseDevice(const QList<DeviceFacts> &devices, DeviceUse use)
{
    const bool monitors = use == DeviceUse::Call;
    for (qsizetype i = 0; i < devices.size(); ++i)
        if (devices.at(i).isDefault && (monitors || !devices.at(i).monitor))
            return i;
    // With a default monitor at 0 and a microphone at 1, a call has already taken 0 above, while a
    // recording takes 1 here. With the monitor alone, a call gets 0 and a recording -1.
    for (qsizetype i = 0; i < devices.size(); ++i)
        if (!devices.at(i).monitor)
            return i;
    return devices.isEmpty() || !monitors ? -1 : 0;
}

std::shared_ptr<GstDevice> chosenDevice(const char *deviceClass, DeviceUse use)
{
    const GstRef<GstDeviceMonitor> monitor = owned(gst_device_monitor_new());
    gst_device_monitor_add_filter(monitor.get(), deviceClass, nullptr);
    const ObjectListRef devices(gst_device_monitor_get_devices(monitor.get()));
    QList<GstDevice *> listed;
    QList<DeviceFacts> facts;
    for (GList *l = devices.get(); l; l = l->next) {
        listed << GST_DEVICE(l->data);
        facts << DeviceFacts::of(GST_DEVICE(l->data));
    }
    const qsizetype chosen = chooseDevice(facts, use);
    if (chosen < 0)
        return {};
    // The chosen device gets a reference of its own, since `listed` holds bare pointers into a
    // list that is released on return.
    return std::shared_ptr<GstDevice>(GST_DEVICE(gst_object_ref(listed.at(chosen))), ObjectUnref());
}
