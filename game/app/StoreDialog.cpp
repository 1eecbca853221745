/*
 * Builds a modal purchase sheet from shapes and text drawn into textures, and shows it on the
 * shared native layer. open() stores the callback, build() makes the node tree and wires the two
 * buttons, and only then does the finished sheet join the layer's root. A tap goes through buy()
 * or cancel() to close(), which takes the callback out, removes the sheet from the layer and
 * answers last. The stored callback is also the guard against a second answer: once it is empty,
 * close() does nothing.
 */
#include "app/StoreDialog.hpp"

#include "platform/runtime/NativeBitmap.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/NativeShape.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"

namespace {

constexpr std::uint32_t SHEET = 0xFFFFFF;
constexpr std::uint32_t INK = 0x202124;
constexpr std::uint32_t ACCENT = 0x01875F;
constexpr std::uint32_t GREY = 0xDADCE0;

// A line of text as a bitmap; without a framework to draw with it stays an empty box.
platform::NativeNodePtr label(const std::string& text, double width, double height, int size,
                              std::uint32_t color, const std::string& align = "center") {
    platform::TextField field(width, height, text, "Verdana", size, color, false);
    field.setHAlign(align);
    auto texture = platform::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    texture->draw(field);
    return platform::NativeBitmap::create(texture);
}

// Face and caption share one parent node, so build() can place the button and attach its listener
// in one spot.
platform::NativeNodePtr button(const std::string& text, std::uint32_t fill, std::uint32_t ink) {
    auto node = std::make_shared<platform::NativeNode>();
    auto face = platform::NativeShape::create();
    face->fillRect({0, 0, StoreDialog::BUTTON_WIDTH, StoreDialog::BUTTON_HEIGHT}, fill);
    node->addChild(face);
    // The caption box is 36 high on the 50 high face; starting at 6 it ends at 42, which leaves 8
    // below it.
    auto caption = label(text, StoreDialog::BUTTON_WIDTH, StoreDialog::BUTTON_HEIGHT - 14, 20, ink);
    caption->y = 6;
    node->addChild(caption);
    return node;
}

}  // namespace

// The answer must not be empty: close() takes an empty callback for a sheet already answered and
// leaves it on the layer.
std::shared_ptr<StoreDialog> StoreDialog::open(const std::string& productId, const std::string& price,
                                               int outputWidth, int outputHeight, Answer answer) {
    auto dialog = std::make_shared<StoreDialog>();
    dialog->mAnswer = std::move(answer);
    dialog->build(productId, price, outputWidth, outputHeight);
    platform::NativeLayer::instance().root().addChild(dialog);
    return dialog;
}

void StoreDialog::build(const std::string& productId, const std::string& price, int outputWidth,
                        int outputHeight) {
    // The dim takes every touch, so nothing below the sheet hears one while it is open.
    auto dim = platform::NativeShape::create();
    dim->fillRect({0, 0, static_cast<double>(outputWidth), static_cast<double>(outputHeight)}, 0x000000, 0.6);
    dim->addTouchEndListener([](platform::NativeNode&) {});
    addChild(dim);

    auto sheet = std::make_shared<platform::NativeNode>();
    // WIDTH and HEIGHT are doubles, so an odd remainder keeps its half pixel. On a 1280 x 720
    // output the sheet sits at (430, 250); an output smaller than the sheet gives negative
    // offsets.
    sheet->x = (outputWidth - WIDTH) / 2;
    sheet->y = (outputHeight - HEIGHT) / 2;
    auto face = platform::NativeShape::create();
    face->fillRect({0, 0, WIDTH, HEIGHT}, SHEET);
    // Painted after the white face, as a strip along its top edge.
    face->fillRect({0, 0, WIDTH, 6}, ACCENT);
    sheet->addChild(face);

    auto title = label("Simulated store", WIDTH - 40, 30, 16, 0x5F6368, "left");
    title->x = 20;
    title->y = 20;
    sheet->addChild(title);
    auto product = label(productId, WIDTH - 40, 36, 26, INK, "left");
    product->x = 20;
    product->y = 56;
    sheet->addChild(product);
    auto cost = label(price, WIDTH - 40, 36, 26, ACCENT, "left");
    cost->x = 20;
    cost->y = 96;
    sheet->addChild(cost);

    const double buttonsY = HEIGHT - BUTTON_HEIGHT - 20;
    mCancel = button("Cancel", GREY, INK);
    // With a width of 420, Cancel spans 80 to 230 and Buy 250 to 400, so the gap between them and
    // the right margin are both 20.
    mCancel->x = WIDTH - 2 * BUTTON_WIDTH - 40;
    mCancel->y = buttonsY;
    // The listener captures a plain pointer because the button belongs to this dialog's own tree;
    // a shared pointer here would form a cycle and keep the sheet alive.
    mCancel->addTouchEndListener([this](platform::NativeNode&) { cancel(); });
    sheet->addChild(mCancel);
    mBuy = button("Buy", ACCENT, SHEET);
    mBuy->x = WIDTH - BUTTON_WIDTH - 20;
    mBuy->y = buttonsY;
    mBuy->addTouchEndListener([this](platform::NativeNode&) { buy(); });
    sheet->addChild(mBuy);
    addChild(sheet);
}

void StoreDialog::close(bool bought) {
    if (!mAnswer) return;
    // Emptied before anything else runs, so a callback that calls buy() or cancel() again returns
    // at the guard. A moved-from std::function has no specified content, hence the explicit null
    // below.
    Answer answer = std::move(mAnswer);
    mAnswer = nullptr;
    // Keeps this object alive while it leaves the layer and answers.
    auto self = shared_from_this();
    // Leaving the layer first means the callback already sees isOpen() as false.
    removeFromParent();
    answer(bought);
}
