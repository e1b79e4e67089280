#pragma once

#include "media.h"
#include "organisation.h"
#include "router.h"

// The access levels the route families name, declared once: the families
// compile in batches, where a copy per file would clash.
inline constexpr auto Public = DemoRouter::Access::Public;
inline constexpr auto Admin = DemoRouter::Access::Admin;

// Each family registers its paths; adding an endpoint is one router.add().
struct RouteContext
{
    DemoRouter &router;
    Organisation &org;
    MediaStore &media;
};

void addAuthRoutes(RouteContext c);
void addProductRoutes(RouteContext c);
void addSalesRoutes(RouteContext c);
void addShiftRoutes(RouteContext c);
void addIndicatorRoutes(RouteContext c);
void addReportRoutes(RouteContext c);
void addPartnerRoutes(RouteContext c);
void addPartnerSheetRoutes(RouteContext c);
void addStockRoutes(RouteContext c);
void addSupplierOrderRoutes(RouteContext c);
void addScanRoutes(RouteContext c);
void addMoneyRoutes(RouteContext c);
void addPeopleRoutes(RouteContext c);
void addTaskRoutes(RouteContext c);
void addDocListRoutes(RouteContext c);
void addChatRoutes(RouteContext c);
void addMediaRoutes(RouteContext c);
void addAssistantRoutes(RouteContext c);
void addCallRoutes(RouteContext c);

// The call ringing for `reader` (a CALL message of the last 45 s in one of
// its channels whose caller has not hung up), or null.
QJsonValue incomingCallFor(const Organisation &org, const QString &reader);
// Chat media, scheduled messages and group settings.
void addChatMediaRoutes(RouteContext c);
// Posts the scheduled messages whose time has come.
void deliverDueScheduled(Organisation &org);
// Posts the messages waiting for this user to come online.
void deliverOnArrival(Organisation &org, const QString &userId);
// "image", "audio", "video" or "file" for an upload's content type.
QString chatMediaType(const QByteArray &contentType);
// The texts of a JSON array; anything else gives none.
QStringList stringsOf(const QJsonValue &v);
// Adds the ids of a "memberIds" list not yet in `members`; refuses a
// non-text or an unknown user.
void addMemberIds(const Organisation &org, const QJsonArray &ids, QStringList &members);
