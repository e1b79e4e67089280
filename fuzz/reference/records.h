/*
 * Gives the comparing code one accessor for each described record, so that an app record of type T
 * is checked by passing the matching Desc<T>. The descriptions point at members of the app's own
 * records, so a member renamed or retyped there has to be followed in the description. Two kinds
 * of reply are compared by functions instead: sameDraft() takes a draft that is always there, and
 * sameReport() takes an optional table, since a report can be refused.
 */
#pragma once

// The reference's description of every record read from the back office's
// replies: each field's key, rule and default (see desc.h).

#include "backoffice/records/cash_account.h"
#include "backoffice/records/cash_op.h"
#include "backoffice/records/chat_records.h"
#include "backoffice/records/counterparty_payment.h"
#include "backoffice/records/currency_rate.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/expense.h"
#include "backoffice/records/indicators.h"
#include "backoffice/records/listed_doc.h"
#include "backoffice/records/notification.h"
#include "backoffice/records/payment.h"
#include "backoffice/records/product_detail.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/product_hit.h"
#include "backoffice/records/profit_report.h"
#include "backoffice/records/receiving_brief.h"
#include "backoffice/records/receiving_draft.h"
#include "backoffice/records/report_table.h"
#include "backoffice/records/salary_entry.h"
#include "backoffice/records/sale.h"
#include "backoffice/records/sale_audit_entry.h"
#include "backoffice/records/shift_report.h"
#include "backoffice/records/shift_summary.h"
#include "backoffice/records/signed_in_device.h"
#include "backoffice/records/staff_member.h"
#include "backoffice/records/staff_user.h"
#include "backoffice/records/stock_document.h"
#include "backoffice/records/supplier_order.h"
#include "backoffice/records/user_profile.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/shift_info.h"
#include "backoffice/task_item.h"
#include "backoffice/warehouse_endpoints.h"
#include "reference/desc.h"

namespace ref {

// Money: cash, expenses, currencies, counterparties and their payments.
const Desc<CashAccount> &cashAccount();
const Desc<CashOp> &cashOp();
const Desc<Expense> &expense();
const Desc<Currency> &currency();
const Desc<CurrencyRate> &currencyRate();
const Desc<Customer> &customer();
const Desc<CounterpartyPayment> &counterpartyPayment();
const Desc<Payment> &payment();

// Chat.
const Desc<ChatUser> &chatUser();
const Desc<ChatChannelSummary> &chatChannelSummary();
// Carries its reactions as a nested list, so a message is only as readable as they are.
const Desc<ChatMsg> &chatMsg();
const Desc<ChatPoll> &chatPoll();
// Names no required key of its own; only the members inside need a userId.
const Desc<ChatChannelInfo> &chatChannelInfo();
// scheduledFor is held to the rule for texts, so no time format is checked.
const Desc<ChatScheduledItem> &chatScheduledItem();

// Goods: products, receivings, stock documents, supplier orders, documents.
const Desc<ProductHit> &productHit();
const Desc<ProductDetail> &productDetail();
const Desc<WarehouseStock> &warehouseStock();
const Desc<ProductMovement> &productMovement();
const Desc<ProductGroup> &productGroup();
const Desc<ReceivingBrief> &receivingBrief();
const Desc<LegalEntity> &legalEntity();
const Desc<StockDocument> &stockDocument();
const Desc<SupplierOrder> &supplierOrder();
const Desc<SupplierOrderDetail> &supplierOrderDetail();
const Desc<ReorderDraft> &reorderDraft();
const Desc<ListedDoc> &listedDoc();
const Desc<WarehouseRef> &warehouseRef();
// The draft of a photographed invoice: never refused.
void sameDraft(const QJsonObject &o, const ReceivingDraft &app, Check &c);

// People: staff, salaries, attendance, profile, settings, devices, tasks.
const Desc<StaffUser> &staffUser();
const Desc<StaffMember> &staffMember();
const Desc<SalaryEntry> &salaryEntry();
const Desc<SalaryBalance> &salaryBalance();
const Desc<SalaryPayment> &salaryPayment();
const Desc<WorkEmployee> &workEmployee();
const Desc<WorkSession> &workSession();
const Desc<UserProfile> &userProfile();
const Desc<OrgSettings> &orgSettings();
const Desc<SignedInDevice> &signedInDevice();
const Desc<TaskItem> &taskItem();
const Desc<Notification> &notification();

// Sales, shifts and reports.
const Desc<Sale> &sale();
// Meant for the "summary" object at the reply's top level, after the caller has made sure that it
// is an object.
const Desc<SalesSummary> &salesSummary();
const Desc<SaleAuditEntry> &saleAuditEntry();
// Describes one element of the list of shifts; the report on a single shift has shiftReport().
const Desc<ShiftSummary> &shiftSummary();
const Desc<ShiftInfo> &shiftInfo();
const Desc<ShiftReport> &shiftReport();
// A figure of the wrong kind in a series, a total or a point refuses the reading, while a label
// that cannot be shown only becomes empty.
const Desc<Indicators> &indicators();
// Covers the rows alone: the profit report's totals are compared by its entry, with looseNumber().
const Desc<ProfitRow> &profitRow();
// A report's top level; none when the reference refuses it.
void sameReport(const QJsonObject &body, const std::optional<ReportTable> &app, Check &c);

} // namespace ref
