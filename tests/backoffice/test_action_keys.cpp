/*
 * Runs the repository's writing calls against a fake server and compares the Idempotency-Key
 * headers it recorded with the keys handed to the calls. A static table pairs a row name with a
 * lambda that makes one call; the first test picks a lambda by index and runs it three times,
 * twice under one key and once under another. The second test needs no server: it compares the key
 * content of request values and then asks a RetryKey whether two attempts share a key. The last
 * one sends a write without a key through the frame and expects a failure with nothing recorded.
 */
#include "backoffice/cash_endpoints.h"
#include "backoffice/chat_repository.h"
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/pending_sales.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/report_endpoints.h"
#include "backoffice/repository_frame.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/session_endpoints.h"
#include "backoffice/staff_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "backoffice/supplier_order_endpoints.h"
#include "backoffice/task_endpoints.h"
#include "backoffice/transfer_endpoints.h"
#include "device/device_repository.h"
#include "fake_back_office.h"
#include "test_context.h"

#include <QtTest>
#include <functional>

namespace test_action_keys {
// Every write of the repository carries its user action's Idempotency-Key:
// the same key while the action is tried again, another for another action.
// A write added to a family belongs in this table.
namespace {
using Op = std::function<void(AppContext &, const ActionKey &, const QString &file)>;

// Shared by the rows that need document lines. The lambdas use it without capturing it because it
// lives at namespace scope.
const QList<DocItemInput> items{{QStringLiteral("p1"), 2, 1000}};

// Built on the first call and then left unchanged, so an index handed out while the rows are made
// still points at the same entry when the test runs. The lambdas share one signature, though many
// ignore the file path. They await the call and drop its result, since the test judges the
// recorded requests and not the outcome.
const QList<QPair<QString, Op>> &writes()
{
    // Arguments only have to be good enough for a request to leave. A call that gave up before
    // sending would record no key, and its row would fail on the check that some write was seen.
    static const QList<QPair<QString, Op>> all{
        // sales, returns, shifts, receipts
        {"updateSale",
         [](AppContext &c, const ActionKey &k, const QString &) {
             // SaleEdit is filled by position, like most of the structs in this table, so a change
             // in the order of its fields changes what these braces mean.
             await(SalesEndpoints::of(c).updateSale("s1", SaleEdit{{}, {}, {}, 0, "CASH"}, k));
         }},
        {"deleteSale", [](AppContext &c, const ActionKey &k,
                          const QString &) { await(SalesEndpoints::of(c).deleteSale("s1", k)); }},
        {"createReturn",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(SalesEndpoints::of(c).createReturn({}, QStringLiteral("s1"), "sh1", k));
         }},
        {"updateRetailReturn",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(SalesEndpoints::of(c).updateRetailReturn("r1", ReturnEdit{{}, items, "s1"}, k));
         }},
        {"deleteDoc", [](AppContext &c, const ActionKey &k,
                         const QString &) { await(SalesEndpoints::of(c).deleteDoc("r1", k)); }},
        {"enqueuePrint", [](AppContext &c, const ActionKey &k,
                            const QString &) { await(SalesEndpoints::of(c).enqueuePrint("s1", k)); }},
        {"closeShift", [](AppContext &c, const ActionKey &k,
                          const QString &) { await(SalesEndpoints::of(c).closeShift("sh1", 100, k)); }},
        // products
        {"createProduct",
         [](AppContext &c, const ActionKey &k, const QString &) {
             NewProduct p;
             // A name is all that is set; the other fields keep their defaults.
             p.name = "Non";
             await(ProductEndpoints::of(c).createProduct(p, k));
         }},
        {"updateProductFull",
         [](AppContext &c, const ActionKey &k, const QString &) {
             ProductUpdate p;
             p.name = "Non";
             await(ProductEndpoints::of(c).updateProductFull("p1", p, k));
         }},
        {"duplicateProduct",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(ProductEndpoints::of(c).duplicateProduct("p1", k));
         }},
        {"deleteProduct", [](AppContext &c, const ActionKey &k,
                             const QString &) { await(ProductEndpoints::of(c).deleteProduct("p1", k)); }},
        {"bulkUpdateProducts",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(ProductEndpoints::of(c).bulkUpdateProducts({"p1"},
                                                              BulkProductEdit{true, false, {}, {}, {}}, k));
         }},
        {"uploadProductImage",
         [](AppContext &c, const ActionKey &k, const QString &f) {
             // One of the rows that use the third argument: the test writes a real file at that
             // path before it runs the lambda.
             await(ProductEndpoints::of(c).uploadProductImage("p1", f, k));
         }},
        {"aiVision", [](AppContext &c, const ActionKey &k,
                        const QString &f) { await(ProductEndpoints::of(c).aiVision("label", f, k)); }},
        {"enqueueLabelPrint",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(ProductEndpoints::of(c).enqueueLabelPrint({LabelJobItem{"Non", {}, 1000, 1}},
                                                             LabelJobLayout{}, k));
         }},
        // counterparties and payments
        {"createCounterparty",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CounterpartyEndpoints::of(c).createCounterparty("Ali", std::nullopt, "CUSTOMER", k));
         }},
        {"updateCounterparty",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CounterpartyEndpoints::of(c).updateCounterparty("c1", "Ali", "", k));
         }},
        {"createCustomer",
         [](AppContext &c, const ActionKey &k, const QString &) {
             NewCustomer n;
             n.name = "Ali";
             await(CounterpartyEndpoints::of(c).createCustomer(n, k));
         }},
        {"sendDebtReminder",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CounterpartyEndpoints::of(c).sendDebtReminder("c1", k));
         }},
        {"paySupplier",
         [](AppContext &c, const ActionKey &k, const QString &) {
             // Counterparty and sum are given, and the empty braces leave the remaining fields at
             // their empty values.
             await(
                 CounterpartyEndpoints::of(c).paySupplier(SupplierPayment{"c1", 10, {}, {}, {}, {}, {}}, k));
         }},
        {"repayDebt", [](AppContext &c, const ActionKey &k,
                         const QString &) { await(CounterpartyEndpoints::of(c).repayDebt("c1", 10, k)); }},
        {"createPayment",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CounterpartyEndpoints::of(c).createPayment("INCOMING", "c1", 10, std::nullopt,
                                                              std::nullopt, k));
         }},
        {"updatePayment",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CounterpartyEndpoints::of(c).updatePayment("pay1", 10.0, "", k));
         }},
        {"deletePayment",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CounterpartyEndpoints::of(c).deletePayment("pay1", k));
         }},
        {"allocatePayment",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CounterpartyEndpoints::of(c).allocatePayment("pay1", "rc1", 10, k));
         }},
        {"deallocatePayment",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CounterpartyEndpoints::of(c).deallocatePayment("pay1", "a1", k));
         }},
        // receivings, stock documents, inventories
        {"createReceiving",
         [](AppContext &c, const ActionKey &k, const QString &) {
             // The document is built by a lambda called on the spot, which keeps the row to one
             // expression. The temporary lives until the end of that expression, so it is still
             // there while await waits.
             await(ReceivingEndpoints::of(c).createReceiving(
                 [&] {
                     GoodsDocument d;
                     d.counterpartyId = "c1";
                     d.warehouseId = "w1";
                     d.date = "2025-03-05";
                     d.items = GoodsDocumentLine::of(items);
                     return d;
                 }(),
                 k));
         }},
        {"updateReceiving",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(ReceivingEndpoints::of(c).updateReceiving(
                 [&] {
                     // The same document as in createReceiving, with an id added to name the
                     // record to change.
                     GoodsDocument d;
                     d.id = "rc1";
                     d.counterpartyId = "c1";
                     d.warehouseId = "w1";
                     d.date = "2025-03-05";
                     d.items = GoodsDocumentLine::of(items);
                     return d;
                 }(),
                 k));
         }},
        {"deleteReceiving",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(ReceivingEndpoints::of(c).deleteReceiving("rc1", k));
         }},
        {"createReceipt",
         [](AppContext &c, const ActionKey &k, const QString &) {
             // This row and createWriteoff go through the same createStockOp and differ only in
             // the leading flag, false here and true there. Both are listed so that either kind of
             // operation is seen to carry its key.
             await(StockDocEndpoints::of(c).createStockOp({false, "w1", "", items}, k));
         }},
        {"createWriteoff",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(StockDocEndpoints::of(c).createStockOp({true, "w1", "", items}, k));
         }},
        {"createInventory",
         [](AppContext &c, const ActionKey &k, const QString &) {
             // InventoryLine takes the number first and the product id second, the reverse of the
             // entries in items.
             await(StockDocEndpoints::of(c).createInventory({"w1", "", {InventoryLine{3, "p1"}}}, k));
         }},
        // supplier orders
        {"runAutoReorder",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(SupplierOrderEndpoints::of(c).runAutoReorder({}, k));
         }},
        {"createSupplierOrder",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(SupplierOrderEndpoints::of(c).createSupplierOrder({"c1", "w1", items}, k));
         }},
        {"sendSupplierOrderTelegram",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(SupplierOrderEndpoints::of(c).sendSupplierOrderTelegram({"o1"}, k));
         }},
        {"receiveSupplierOrder",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(SupplierOrderEndpoints::of(c).receiveSupplierOrder({"o1"}, k));
         }},
        // cash
        {"cashInOut", [](AppContext &c, const ActionKey &k,
                         const QString &) { await(CashEndpoints::of(c).cashInOut("a1", "", true, 10, k)); }},
        {"createExpense",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CashEndpoints::of(c).createExpense("a1", "Ijara", "", 10, k));
         }},
        {"updateCurrencyRate",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(CashEndpoints::of(c).updateCurrencyRate("USD", 12700, k));
         }},
        // staff, profile, organisation
        {"updateMyProfile",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(StaffEndpoints::of(c).updateMyProfile("Ali", "", "", k));
         }},
        {"changePassword",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(StaffEndpoints::of(c).changePassword("eski12", "yangi123", k));
         }},
        {"uploadAvatar", [](AppContext &c, const ActionKey &k,
                            const QString &f) { await(StaffEndpoints::of(c).uploadAvatar(f, k)); }},
        {"createUser",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(StaffEndpoints::of(c).createUser("a@b.uz", "Ali", "maxfiy1", std::nullopt, "CASHIER", 0,
                                                    std::nullopt, k));
         }},
        {"updateUser",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(StaffEndpoints::of(c).updateUser("u1", QStringLiteral("Ali"), std::nullopt, "", "CASHIER",
                                                    0, std::nullopt, k));
         }},
        {"paySalary", [](AppContext &c, const ActionKey &k,
                         const QString &) { await(StaffEndpoints::of(c).paySalary("u1", 10, k)); }},
        {"saveWorkSession",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(StaffEndpoints::of(c).saveWorkSession("u1", "2025-03-05", "2025-03-05T09:00", "", k));
         }},
        {"telegramLink", [](AppContext &c, const ActionKey &k,
                            const QString &) { await(StaffEndpoints::of(c).telegramLink(k)); }},
        {"telegramUnlink", [](AppContext &c, const ActionKey &k,
                              const QString &) { await(StaffEndpoints::of(c).telegramUnlink(k)); }},
        {"updateOrgSettings",
         [](AppContext &c, const ActionKey &k, const QString &) {
             OrgSettingsChange change;
             // One setting is changed; the others stay as the struct sets them up.
             change.lowStockEmail = true;
             await(StaffEndpoints::of(c).updateOrgSettings(change, k));
         }},
        // tasks and notifications
        {"createTask",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(TaskEndpoints::of(c).createTask(std::nullopt, std::nullopt, "HIGH", "Qo'ng'iroq",
                                                   std::nullopt, "NEW", k));
         }},
        {"updateTask",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(TaskEndpoints::of(c).updateTask("t1", "DONE", std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt, k));
         }},
        {"deleteTask", [](AppContext &c, const ActionKey &k,
                          const QString &) { await(TaskEndpoints::of(c).deleteTask("t1", k)); }},
        {"markNotificationsRead",
         [](AppContext &c, const ActionKey &k, const QString &) {
             // Takes nothing but the key, so the key is all that tells one such action from the
             // next.
             await(TaskEndpoints::of(c).markNotificationsRead(k));
         }},
        // assistant, imports
        {"askAssistant",
         [](AppContext &c, const ActionKey &k, const QString &) {
             // Belongs in the table because it goes out by a method other than GET, which is what
             // writeKeys selects on.
             await(ReportEndpoints::of(c).askAssistant({}, std::nullopt, k));
         }},
        {"executeAssistantAction",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(ReportEndpoints::of(c).executeAssistantAction(QJsonObject{{"type", "x"}}, k));
         }},
        {"scanReceivingDraft",
         [](AppContext &c, const ActionKey &k, const QString &f) {
             // The row's name is only a label in the test output and need not match the method
             // called, as here with scanReceiving.
             await(ReceivingEndpoints::of(c).scanReceiving({f}, k));
         }},
        {"uploadImport",
         [](AppContext &c, const ActionKey &k, const QString &f) {
             await(TransferEndpoints::of(c).uploadImport("products/import", f, {}, k));
         }},
        // devices
        {"removeDevice", [](AppContext &c, const ActionKey &k,
                            const QString &) { await(c.get<DeviceRepository>().removeDevice("d1", k)); }},
        // chat
        {"openDm", [](AppContext &c, const ActionKey &k,
                      const QString &) { await(c.get<ChatRepository>().openDm("u1", k)); }},
        {"createGroup", [](AppContext &c, const ActionKey &k,
                           const QString &) { await(c.get<ChatRepository>().createGroup("G", {"u1"}, k)); }},
        {"sendChat", [](AppContext &c, const ActionKey &k,
                        const QString &) { await(c.get<ChatRepository>().send("c1", "salom", "TEXT", k)); }},
        {"sendChatMedia",
         [](AppContext &c, const ActionKey &k, const QString &) {
             // Passes the media's address as text and reads no file, so the path argument stays
             // unused; uploadChatMedia below is the row that sends the file itself.
             await(c.get<ChatRepository>().sendMedia("c1", ChatMediaMessage{"image", "/u/a", {}, "IMAGE", {}},
                                                     k));
         }},
        {"uploadChatMedia",
         [](AppContext &c, const ActionKey &k, const QString &f) {
             // The content type given here agrees with the PNG signature that the test writes into
             // the file.
             await(c.get<ChatRepository>().uploadChatMedia("c1", f, "image/png", k));
         }},
        {"scheduleMessage",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(c.get<ChatRepository>().scheduleMessage("c1", std::nullopt, true, "x", k));
         }},
        {"cancelScheduled", [](AppContext &c, const ActionKey &k,
                               const QString &) { await(c.get<ChatRepository>().cancelScheduled("s1", k)); }},
        {"reactMessage", [](AppContext &c, const ActionKey &k,
                            const QString &) { await(c.get<ChatRepository>().reactMessage("m1", "x", k)); }},
        {"deleteMessage", [](AppContext &c, const ActionKey &k,
                             const QString &) { await(c.get<ChatRepository>().deleteMessage("m1", k)); }},
        {"renameGroup", [](AppContext &c, const ActionKey &k,
                           const QString &) { await(c.get<ChatRepository>().renameGroup("c1", "G", k)); }},
        {"addMembers", [](AppContext &c, const ActionKey &k,
                          const QString &) { await(c.get<ChatRepository>().addMembers("c1", {"u2"}, k)); }},
        {"leaveGroup", [](AppContext &c, const ActionKey &k,
                          const QString &) { await(c.get<ChatRepository>().leaveGroup("c1", k)); }},
        {"postSignal",
         [](AppContext &c, const ActionKey &k, const QString &) {
             await(c.get<ChatRepository>().postSignal("c1", "audio:1", "hangup", std::nullopt, std::nullopt,
                                                      k));
         }},
    };
    return all;
}

// Gives one entry per recorded request that is not a GET, in the order they were sent. The entry
// is added whatever the header holds, so a write without its key is not skipped but counted and
// compared. Reads are left out because a call may fetch something on the way, and a read is not
// the action that the key stands for.
QStringList writeKeys(const QList<RecordedRequest> &requests)
{
    QStringList keys;
    for (const auto &r : requests)
        if (r.method != "GET")
            keys << QString::fromUtf8(r.header("Idempotency-Key"));
    return keys;
}
} // namespace

// QtTest runs the private slots as tests, and before a test it calls the slot of the same name
// ending in _data to fill in its rows.
class ActionKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWriteCarriesItsActionsKey_data()
    {
        QTest::addColumn<int>("index");
        // The column carries a position in writes() and the test looks the lambda up again. The
        // entry's name becomes the row's name, so a single write can be run alone, as in
        // everyWriteCarriesItsActionsKey:createTask.
        for (int i = 0; i < writes().size(); ++i)
            QTest::newRow(qPrintable(writes()[i].first)) << i;
    }
    void everyWriteCarriesItsActionsKey()
    {
        QFETCH(int, index);
        // A new context for each row, so the server's record starts empty and holds this write's
        // requests alone.
        TestContext t;
        const QString path = t.dir.filePath(QStringLiteral("file.png"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The eight bytes of the PNG signature followed by plain text: enough to be recognised as
        // a PNG by its first bytes, though it holds no picture.
        f.write(QByteArrayLiteral("\x89PNG\r\n\x1a\nbytes"));
        // Closed before any call, so the bytes are flushed to disk by the time an upload opens the
        // file.
        f.close();
        // One reply serves every writing method. It carries an id under "data", so a call that
        // looks for the id of a new record there finds one and can go on to a further request.
        for (const QByteArray method : {"POST", "PUT", "PATCH", "DELETE"})
            t.server.onPrefix(method, "/api/", [](const RecordedRequest &) {
                return FakeReply::json(QJsonObject{{"data", QJsonObject{{"id", "x"}}}});
            });
        const Op &op = writes()[index].second;
        // A default-constructed key gets a value of its own; the last check of this test relies on
        // that.
        const ActionKey first;
        op(t.ctx(), first, path);
        // The number of writes one action makes is measured and not assumed to be 1, because an
        // action may need several, such as an upload and then a save. It must be at least one, or
        // the comparisons below would have nothing to compare.
        const QStringList once = writeKeys(t.server.requests);
        QVERIFY(!once.isEmpty());
        // Tried again after a failure: the same action, the same key.
        op(t.ctx(), first, path);
        const ActionKey second;
        op(t.ctx(), second, path);
        // The record was not cleared between the runs, so this list holds the keys of all three in
        // order.
        const QStringList keys = writeKeys(t.server.requests);
        // Each run has to send as many writes as the first. If a repeat sent fewer or more, the
        // split by position below would match keys to the wrong run.
        QCOMPARE(keys.size(), 3 * once.size());
        // The first two runs must show the first key and the last run the second. With two writes
        // per action there are 6 keys: positions 0 to 3 belong to first, 4 and 5 to second.
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(keys[i], QString::fromUtf8((i < 2 * once.size() ? first : second).value()));
        // Without this, keys that all had the same value would pass every comparison above.
        QVERIFY(first.value() != second.value());
    }

    // A typed request's key content follows everything it sends, and only
    // that: two attempts share a key exactly when their content is the same.
    void aRequestsKeyFollowsWhatItSends_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("same");
        // The base job for the three label rows. The variants are copies with a single layout
        // field changed, so a difference in content can come from that field alone.
        const LabelPrintJob labels{{LabelJobItem{"Non", std::nullopt, 5000, 2}},
                                   LabelJobLayout{1, 30, 1, 0, 0, 1, 40, true, "Do'kon"}};
        LabelPrintJob scaled = labels;
        scaled.layout.nameScale = 1.5;
        LabelPrintJob moved = labels;
        moved.layout.offsetYmm = 2;
        // Compares with a separate copy, so the content has to come from the values and not from
        // the object they sit in.
        QTest::newRow("labels, the same")
            << labels.keyContent() << LabelPrintJob(labels).keyContent() << true;
        QTest::newRow("labels, another name scale") << labels.keyContent() << scaled.keyContent() << false;
        QTest::newRow("labels, another offset") << labels.keyContent() << moved.keyContent() << false;

        NewCustomer customer;
        customer.name = "Ali";
        customer.firstName = "Ali";
        customer.photoFile = "/tmp/a.jpg";
        customer.imageUrl = "/uploads/1.jpg";
        // Differs from customer in imageUrl alone. A retry that uploads the photo again gets a new
        // address, and if that counted, the retry would look like another action and could create
        // the customer twice.
        NewCustomer uploadedAgain = customer;
        uploadedAgain.imageUrl = "/uploads/2.jpg";
        // Differs from customer in both the address and the file. The row before shows that the
        // address does not count, so the differing content must come from photoFile.
        NewCustomer otherPhoto = uploadedAgain;
        otherPhoto.photoFile = "/tmp/b.jpg";
        QTest::newRow("customer, the photo uploaded again")
            << customer.keyContent() << uploadedAgain.keyContent() << true;
        QTest::newRow("customer, another photo") << customer.keyContent() << otherPhoto.keyContent() << false;

        const NewReturn ret{"sh1", QStringLiteral("s1"), {{QStringLiteral("p1"), 2, 1000}}};
        NewReturn more = ret;
        // The quantity goes from 2 to 3 while shift, sale and product stay the same, so the
        // content has to reach into the lines.
        more.items[0].quantity = 3;
        QTest::newRow("return, another quantity") << ret.keyContent() << more.keyContent() << false;

        TaskChange keep;
        keep.id = "t1";
        keep.status = "NEW";
        TaskChange clear = keep;
        // Neither request names a new date, so the flag is all that separates leaving the date
        // alone from removing it.
        clear.clearDue = true;
        QTest::newRow("task, the date cleared") << keep.keyContent() << clear.keyContent() << false;

        // Account, note and sum are equal and only the flag differs. If the flag were left out of
        // the content, money in and money out could share a key, and the second could be taken for
        // a repeat of the first.
        const CashEntry in{"a1", "", true, 5000};
        const CashEntry out{"a1", "", false, 5000};
        QTest::newRow("cash in and out of the same sum") << in.keyContent() << out.keyContent() << false;

        // The edit is equal and the record's id is not, so the id has to be part of the content
        // along with the change.
        const RecordChange<PaymentEdit> edit{"pay1", {5000, "Izoh"}};
        const RecordChange<PaymentEdit> other{"pay2", {5000, "Izoh"}};
        QTest::newRow("the same change to another record")
            << edit.keyContent() << other.keyContent() << false;
    }
    void aRequestsKeyFollowsWhatItSends()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(bool, same);
        // The content is checked by itself first, so a failure here points at keyContent and one
        // further down at RetryKey.
        QCOMPARE(first == second, same);
        RetryKey key;
        // The key for the first content is kept and held against the one for the second. Equal
        // content must give the same key back, and different content a new one, even though the
        // first attempt is still unsettled.
        const ActionKey a = key.forAttempt(first);
        key.settle(true); // no answer: the next attempt may be the same action
        QCOMPARE(key.forAttempt(second) == a, same);
    }

    // A write that reaches the frame without a key is not sent at all.
    void aWriteWithoutAKeyIsNotSent()
    {
        TestContext t;
        RepositoryFrame frame(t.ctx());
        const QByteArray verb("DELETE");
        // The key argument is left out here. The refusal comes back as a Reply with failed set, so
        // callers handle it like any other failure.
        const Reply r = await(frame.call(verb, "/api/products/p1"));
        QVERIFY(r.failed);
        // The failed flag alone would not prove much, because this test sets up no route and a
        // request that did go out might fail too. The empty record shows that it stopped before
        // the network.
        QVERIFY(t.server.requests.isEmpty());
    }
};

} // namespace test_action_keys

using test_action_keys::ActionKeysTest;
// Runs the class on a QCoreApplication, which gives an event loop without needing a display. The
// moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ActionKeysTest)
#include "test_action_keys.moc"
