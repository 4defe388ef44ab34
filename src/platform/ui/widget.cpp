/*
 * Makes all widgets on one object share a single rectangle by sending every layout request to the
 * first of them.
 */
#include "platform/ui/widget.h"

#include "platform/game_object.h"
#include "platform/log.h"

namespace platform::ui {

namespace {
Widget* firstWidget(const GameObject& object) { return object.getComponent<Widget>(); }
}  // namespace

void Widget::fields(FieldVisitor& v) { layout_.fields(v); }

void Widget::load() {
    Widget* first = firstWidget(gameObject());
    // Compared with a default layout, so a later widget warns only if its data really differs from
    // the defaults.
    if (first != this && !(layout_ == RectLayout{}))
        log::warning("'" + name() + "': the layout given on its " + typeName() + " is ignored; the object's first widget (" +
                     first->typeName() + ") carries its layout");
}

RectLayout& Widget::layout() {
    Widget* first = firstWidget(gameObject());
    return first ? first->layout_ : layout_;
}

// The cast is harmless: the other overload only looks up the layout and changes nothing.
const RectLayout& Widget::layout() const { return const_cast<Widget*>(this)->layout(); }

RectLayout* layoutOf(const GameObject& object) {
    Widget* first = firstWidget(object);
    return first ? &first->layout() : nullptr;
}

}  // namespace platform::ui
