// The game view follows the editing in the window: the placement and
// transform dialogs show their values while they are open and keep a refused
// value open with the field marked, their number fields take whatever is
// typed, New works with the game view on, and the game view's fields give
// the keyboard back.

#include "MainWindow.h"
#include "ModalAnswer.h"
#include "NumberFields.h"
#include "PaintBox.h"
#include "PlacementDialog.h"
#include "ScriptedDialogs.h"
#include "TransformDialog.h"
#include "WindowParts.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The real placement and transform dialogs, run by a script while modal.
class DialogsWithMotion : public ScriptedDialogs {
public:
    std::function<void(PlacementDialog&)> placementScript;
    std::function<void(TransformDialog&)> transformScript;

    std::optional<SectionPlace> askPlacement(const PlacementDialogRequest& request) override {
        PlacementDialog dialog(nullptr, request);
        answerNextModal([this, &dialog](QWidget*) { placementScript(dialog); });
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.place();
    }
    std::optional<MotionPose> askTransform(const TransformDialogRequest& request) override {
        TransformDialog dialog(nullptr, request);
        answerNextModal([this, &dialog](QWidget*) { transformScript(dialog); });
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.pose();
    }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

NumberBox* field(QWidget& dialog, const char* name) {
    return findPart<NumberBox>(dialog, name);
}

// Replaces the field's text by text, typed key by key.
void typeInto(NumberBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

class GameViewFollowsEditing : public ::testing::Test {
protected:
    DialogsWithMotion dialogs; // outlives the window
    std::unique_ptr<MainWindow> window;
    bool active = false;

    void SetUp() override {
        window = std::make_unique<MainWindow>(&dialogs);
        window->resize(900, 640);
        window->show();
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window.get());
        preview()->installEventFilter(&previewPaints);
    }
    void TearDown() override { window.reset(); }

    EditorCore& core() { return window->core(); }
    PaintBox* preview() { return findPart<PaintBox>(*window, "PreviewBox"); }
    // A new project of two sections with a cube each, in the game view.
    void twoSectionsInTheGameView() {
        dialogs.newVoxelAnswers.push_back({true, 12, 12, 12});
        findPart<QAction>(*window, "file.new")->trigger();
        core().edit().setDrawing(true);
        addCube();
        dialogs.sectionAnswers.push_back({"turret", 6, 6, 4});
        findPart<QAction>(*window, "sections.new")->trigger();
        ASSERT_EQ(core().project().sections().sectionCount(), 2);
        addCube();
        findPart<QAction>(*window, "sections.previous")->trigger();
        findPart<QAction>(*window, "preview.gameView")->trigger();
        ASSERT_TRUE(core().preview().gameView().on());
    }
    // A cube over cells 1..3 of both axes of the view along z.
    void addCube() {
        QCoreApplication::processEvents(); // the views laid out for the section
        const SliceViewport& viewport = core().views().viewport(2);
        ASSERT_GT(viewport.Zoom, 0);
        const auto pixel = [&](int cell) { return cell * viewport.Zoom + viewport.Zoom / 2; };
        core().pointer().pointerPressed(2, MouseButton::Left, viewport.OffsetX + pixel(1),
                                        viewport.OffsetY + pixel(1));
        core().pointer().pointerMoved(2, viewport.OffsetX + pixel(3), viewport.OffsetY + pixel(3));
        core().pointer().pointerReleased(2, MouseButton::Left, viewport.OffsetX + pixel(3),
                                         viewport.OffsetY + pixel(3));
        window->syncWithCore();
        const std::size_t cubes = core().cubes().Cubes.size();
        findPart<QAction>(*window, "edit.createCube")->trigger();
        ASSERT_EQ(core().cubes().Cubes.size(), cubes + 1);
    }
    QImage shownPreview() { return preview()->grab().toImage(); }
    // The preview has been painted since paints (a repaint the core asked
    // for reached the window), and shows what the core rendered.
    bool repaintedSince(int paints) {
        return QTest::qWaitFor([&] { return previewPaints.paints > paints; }, 1000);
    }

    PaintCounter previewPaints;
};

TEST_F(GameViewFollowsEditing, placementShowsEachValueAsTypedAndKeepsARefusalOpen) {
    twoSectionsInTheGameView();
    const SectionPlace held = placeOf(core().project().sections().gridOf(0).Tailer);
    const QImage before = shownPreview();
    bool ran = false;
    dialogs.placementScript = [&](PlacementDialog& dialog) {
        ran = true;
        // Each key shows at once, in the window's preview, while open.
        typeInto(field(dialog, "MaxBoundsZ"), QStringLiteral("40"));
        const int paints = previewPaints.paints;
        typeInto(field(dialog, "MinBoundsZ"), QStringLiteral("20"));
        EXPECT_TRUE(repaintedSince(paints));
        EXPECT_NE(shownPreview(), before); // the section raised
        EXPECT_EQ(core().project().sections().gridOf(0).Tailer.MinBounds[2], 20.0f);
        EXPECT_EQ(core().project().sections().gridOf(0).Tailer.MaxBounds[2], 40.0f);

        // OK with MinBounds z above MaxBounds z: still open, every value as
        // typed, the field marked and why said.
        typeInto(field(dialog, "MinBoundsZ"), QStringLiteral("99"));
        typeInto(field(dialog, "MinBoundsX"), QStringLiteral("-7"));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(field(dialog, "MinBoundsZ")->text(), QStringLiteral("Z 99"));
        EXPECT_EQ(field(dialog, "MaxBoundsZ")->text(), QStringLiteral("Z 40"));
        EXPECT_EQ(field(dialog, "MinBoundsX")->text(), QStringLiteral("X -7"));
        EXPECT_FALSE(field(dialog, "MinBoundsZ")->styleSheet().isEmpty());
        EXPECT_TRUE(field(dialog, "MaxBoundsZ")->styleSheet().isEmpty());
        EXPECT_TRUE(field(dialog, "MinBoundsZ")->hasFocus());
        QLabel* why = findPart<QLabel>(dialog, "RefusalMessage");
        EXPECT_TRUE(why->isVisible());
        EXPECT_EQ(why->text(), "A section's MinBounds z lies above its MaxBounds z.");
        // The preview kept the last values it could take.
        EXPECT_EQ(core().project().sections().gridOf(0).Tailer.MaxBounds[2], 40.0f);

        // Mended, the mark goes and OK takes the values.
        typeInto(field(dialog, "MinBoundsZ"), QStringLiteral("3"));
        EXPECT_FALSE(why->isVisible());
        EXPECT_TRUE(field(dialog, "MinBoundsZ")->styleSheet().isEmpty());
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
    findPart<QAction>(*window, "sections.placement")->trigger();
    ASSERT_TRUE(ran);
    const SectionPlace placed = placeOf(core().project().sections().gridOf(0).Tailer);
    EXPECT_EQ(placed.MinBounds[2], 3.0f);
    EXPECT_EQ(placed.MinBounds[0], -7.0f);
    EXPECT_EQ(placed.MaxBounds[2], 40.0f);
    EXPECT_EQ(placed.Scale, held.Scale);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GameViewFollowsEditing, transformShowsEachValueAsTypedAndCancelShowsTheUnitAsItWas) {
    twoSectionsInTheGameView();
    findPart<QAction>(*window, "motion.addFrame")->trigger(); // the view shows frame 2
    findPart<QAction>(*window, "sections.next")->trigger();
    const QImage before = shownPreview();
    const HvaMatrix held = core().project().motion().transformOf(1, 1);
    bool ran = false;
    dialogs.transformScript = [&](TransformDialog& dialog) {
        ran = true;
        EXPECT_NE(findPart<QLabel>(dialog, "SectionAndFrame")->text().indexOf("in frame 2"), -1);
        int paints = previewPaints.paints;
        typeInto(field(dialog, "TranslationX"), QStringLiteral("9"));
        EXPECT_TRUE(repaintedSince(paints));
        EXPECT_NE(shownPreview(), before);
        paints = previewPaints.paints;
        const QImage moved = shownPreview();
        typeInto(field(dialog, "TurnZ"), QStringLiteral("90"));
        EXPECT_TRUE(repaintedSince(paints));
        EXPECT_NE(shownPreview(), moved);
        // A turn past its range: refused on OK, open, the field marked.
        typeInto(field(dialog, "TurnZ"), QStringLiteral("400"));
        EXPECT_EQ(field(dialog, "TurnZ")->text(), QStringLiteral("Z 400"));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(findPart<QLabel>(dialog, "RefusalMessage")->text().indexOf("-360 to 360 degrees"),
                  -1);
        dialog.reject();
    };
    findPart<QAction>(*window, "motion.sectionTransform")->trigger();
    ASSERT_TRUE(ran);
    QCoreApplication::processEvents();
    EXPECT_EQ(core().project().motion().transformOf(1, 1), held);
    EXPECT_EQ(shownPreview(), before);
}

// What a number field does with what is typed: the text stays as typed, a
// value outside the field's range is refused with its range and unit.
TEST_F(GameViewFollowsEditing, numberFieldsKeepWhatIsTypedAndSayWhyTheyRefuse) {
    PlacementDialogRequest placement;
    placement.SectionName = "body";
    placement.Place = SectionPlace{0.5f, {-5, -5, 0}, {5, 5, 10}};
    PlacementDialog place(nullptr, placement);
    TransformDialogRequest transform;
    transform.SectionName = "body";
    TransformDialog turn(nullptr, transform);
    struct Case {
        QDialog* dialog;
        const char* name;
        const char* typed;
        const char* shown;     // the field's text afterwards
        const char* refusal;   // in the refusal, nothing when taken
    } const cases[] = {
        {&turn, "TurnY", "400", "Y 400", "Turn y 400 is refused: it is -360 to 360 degrees."},
        {&turn, "TurnY", "-360", "Y -360", nullptr},
        {&place, "Scale", "-1", "-1", "Scale -1 is refused: it is above 0 and at most 1000000."},
        {&place, "Scale", "0", "0", "above 0"},
        {&place, "Scale", "0.0833333", "0.0833333", nullptr},
        {&place, "MinBoundsX", "99999999999", "X 99999999999",
         "MinBounds x 1e+11 is refused: it is -1000000 to 1000000 model units."},
        {&place, "MaxBoundsY", "1e3", "Y 1e3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.typed);
        NumberBox* box = field(*c.dialog, c.name);
        typeInto(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        c.dialog->accept();
        QLabel* why = findPart<QLabel>(*c.dialog, "RefusalMessage");
        if (c.refusal == nullptr) {
            EXPECT_EQ(c.dialog->result(), QDialog::Accepted);
            EXPECT_TRUE(why->isHidden());
        } else {
            EXPECT_NE(c.dialog->result(), QDialog::Accepted);
            EXPECT_NE(why->text().indexOf(QString::fromLatin1(c.refusal)), -1)
                << why->text().toStdString();
            EXPECT_FALSE(box->styleSheet().isEmpty());
        }
        c.dialog->setResult(0);
        typeInto(box, QStringLiteral("1"));
    }
    // Every row says its unit and range.
    QStringList texts;
    for (const QLabel* label : turn.findChildren<QLabel*>())
        texts << label->text();
    for (const QLabel* label : place.findChildren<QLabel*>())
        texts << label->text();
    for (const char* shown : {"-360 to 360 degrees", "-1000000 to 1000000 motion file units",
                              "above 0 and at most 1000000",
                              "-1000000 to 1000000 model units"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << shown;
}

TEST_F(GameViewFollowsEditing, newWithTheGameViewOnFromTwoSectionsIsANewProject) {
    twoSectionsInTheGameView();
    dialogs.newVoxelAnswers.push_back({true, 20, 20, 20});
    findPart<QAction>(*window, "file.new")->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(core().project().sections().sectionCount(), 1);
    EXPECT_TRUE(core().preview().gameView().on());
    EXPECT_FALSE(findPart<QWidget>(*window, "SectionList")->isVisible());
    addCube();
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("new.svxl"));
    dialogs.fileAnswers.push_back(saved.toStdString());
    findPart<QAction>(*window, "file.saveAs")->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(QFileInfo::exists(saved));
}

TEST_F(GameViewFollowsEditing, theFieldsGiveTheKeyboardBackAndTheFrameFieldFollows) {
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    twoSectionsInTheGameView();
    findPart<QAction>(*window, "motion.addFrame")->trigger();
    auto* facing = findPart<QSpinBox>(*window, "FacingField");
    auto* frame = findPart<QSpinBox>(*window, "FrameField");
    EXPECT_EQ(frame->value(), 2); // Add Frame's frame, counted from 1
    EXPECT_EQ(frame->maximum(), 2);
    const auto keyToWindow = [&](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.get(), key);
    };

    // Enter in the facing field gives the keyboard back: "." turns at once.
    QLineEdit* facingText = facing->findChild<QLineEdit*>();
    QTest::mouseClick(facingText, Qt::LeftButton);
    ASSERT_TRUE(facingText->hasFocus());
    facingText->selectAll();
    QTest::keyClicks(facingText, QStringLiteral("5"));
    QTest::keyClick(facingText, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(core().preview().gameView().facing(), 5);
    EXPECT_FALSE(facingText->hasFocus());
    keyToWindow(Qt::Key_Period);
    EXPECT_NE(core().preview().gameView().facing(), 5);

    // The frame field: a click on the preview, or in a slice view, takes
    // the keyboard back; "G" then leaves the game view.
    QLineEdit* frameText = frame->findChild<QLineEdit*>();
    QTest::mouseClick(frameText, Qt::LeftButton);
    ASSERT_TRUE(frameText->hasFocus());
    frameText->selectAll();
    QTest::keyClicks(frameText, QStringLiteral("1"));
    sendMouse(preview(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(preview(), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frameText->hasFocus());
    EXPECT_EQ(core().project().motion().currentFrame(), 0); // the frame typed, taken
    QTest::mouseClick(frameText, Qt::LeftButton);
    ASSERT_TRUE(frameText->hasFocus());
    PaintBox* slice = window->sliceView(1);
    sendMouse(slice, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(slice, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frameText->hasFocus());
    keyToWindow(Qt::Key_G);
    EXPECT_FALSE(core().preview().gameView().on());
    keyToWindow(Qt::Key_G);
    ASSERT_TRUE(core().preview().gameView().on());

    // Play: the frame field follows the frames played, even after a click
    // left the keyboard in it.
    QTest::mouseClick(frameText, Qt::LeftButton);
    findPart<QAction>(*window, "motion.play")->trigger();
    ASSERT_TRUE(core().motion().playing());
    for (int n = 0; n < 3; ++n) {
        core().motion().playTick();
        window->syncWithCore();
        EXPECT_EQ(frame->value(), core().project().motion().currentFrame() + 1);
    }
}

} // namespace
