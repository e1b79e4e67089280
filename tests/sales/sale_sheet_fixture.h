/*
 * Gives tests one fully paid card sale, both as server JSON and parsed into a Sale, built afresh
 * on each call so that changes made by one test do not reach another.
 */
#pragma once

// The sale whose sheet the sale-sheet tests open.

#include "sales_fixture.h"

namespace salesheettest {

// Total 100 000 less the 5 000 discount is the 95 000 paid.
inline QJsonObject saleJson()
{
    return salestest::obj(
        R"({"id":"s1","number":7,"date":"2024-05-10T07:30:00.000Z","total":100000,"discountAmount":5000,
                   "paid":95000,"paymentType":"CARD","counterparty":{"id":"c1","name":"Ali","phone":"+998901112233"},
                   "sellerName":"aziz","retailPoint":{"name":"Chilonzor","warehouseId":"W"},
                   "items":[{"productId":"p1","name":"Cola","quantity":3,"price":10000},
                            {"productId":"p2","name":"Non","quantity":1,"price":5000},
                            {"productId":"p3","name":"Sut","quantity":2.5,"price":12000}]})");
}

inline Sale sale()
{
    return salestest::saleOf(saleJson());
}

} // namespace salesheettest
