#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

// What the open dialog shows: its title, the folder it starts in and the
// type filter ("Rasmlar (*.png *.jpg)"); `many` lets the user choose several.
struct OpenFileRequest
{
    QString title;
    QString folder;
    QString filter;
    bool many = false;
};

// The system's dialog for choosing existing files, opened without a nested
// event loop so the window keeps running meanwhile. The chosen files in the
// order given; empty when the user cancelled. Both pickers open it.
QCoro::Task<QStringList> chooseExistingFiles(OpenFileRequest request);
