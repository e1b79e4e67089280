#pragma once

#include <QList>
#include <gst/gst.h>
#include <memory>

// Which capture device a call or a voice message takes of those GStreamer
// lists. PulseAudio lists the monitors of its outputs among the microphones,
// often first: a call that took one would send this computer's speaker to
// the other side.
struct DeviceFacts
{
    bool isDefault = false; // the one the system's settings chose
    bool monitor = false;   // an output's monitor, not a microphone

    // What the device's "is-default" and its properties say.
    static DeviceFacts of(GstDevice *device);
    // The same read from the properties alone.
    static DeviceFacts of(const GstStructure *properties);
};

// A call takes the device the user made the default even when it is a
// monitor; a voice message records a microphone or nothing.
enum class DeviceUse { Call, Recording };

// The default device, else the first that is no monitor, else (for a call)
// the first; -1 when there is none.
qsizetype chooseDevice(const QList<DeviceFacts> &devices, DeviceUse use = DeviceUse::Call);

// The device of `deviceClass` ("Audio/Source", "Video/Source") GStreamer
// lists that chooseDevice() takes, or null. Device providers may take a
// while to answer: not on the UI thread.
std::shared_ptr<GstDevice> chosenDevice(const char *deviceClass, DeviceUse use = DeviceUse::Call);
