/*
 * Holds the base's out-of-line destructor and FillParent, which places a control in a panel
 * through the panel's layout.
 */
#include "app/preview/BasePreview.h"

#include <QVBoxLayout>
#include <QWidget>

TBasePreview::~TBasePreview() = default;

void FillParent(QWidget *Control, QWidget *Parent)
{
    Control->setParent(Parent);
    QLayout *Layout = Parent->layout();
    if (!Layout) {
        Layout = new QVBoxLayout(Parent);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->setSpacing(0);
    }
    Layout->addWidget(Control);
    Control->show();
    // Applies the geometry now, so the caller reads Control's final rect.
    Layout->activate();
}
