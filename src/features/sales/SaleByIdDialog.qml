import QtQuick
import Dorvexa.Sales

// The spinner of a sale opened by its id from another area; it gives way to
// the sale sheet once the sale has loaded.
SaleLoadingDialog {
    id: dialog

    property string saleId
    property bool canEdit: false
    property QtObject owner

    SaleByIdLoader {
        saleId: dialog.saleId
        canEdit: dialog.canEdit
        owner: dialog.owner
        dialog: dialog
    }
}
