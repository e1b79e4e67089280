#pragma once

#include <QList>
#include <gst/gst.h>

// Which capture device a call takes of those GStreamer lists. PulseAudio
// lists the monitors of its outputs among the microphones, often first: a
// call that took one would send this computer's speaker to the other side.
struct DeviceFacts
{
    bool isDefault = false; // the one the system's settings chose
    bool monitor = false;   // an output's monitor, not a microphone

    // What the device's "is-default" and its properties say.
    static DeviceFacts of(GstDevice *device);
    // The same read from the properties alone.
    static DeviceFacts of(const GstStructure *properties);
};

// The default device, else the first that is no monitor, else the first;
// -1 when there is none.
qsizetype chooseDevice(const QList<DeviceFacts> &devices);
