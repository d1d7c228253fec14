// The converter's window: a category, an amount with its unit, the target
// unit and the result line, which follows every keystroke; under it the amount
// in the units that people of the locale's country use for it; below, the
// date of the exchange rates and their update.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tesmara

ApplicationWindow {
    id: window

    // A query such as "5 km in mi" that fills the fields at the start.
    property string query
    // The result line as shown.
    readonly property string resultText: result.valid ? result.text : ""

    // Bumped when the language changes, so that the result is formatted anew.
    property int languageRevision: 0
    readonly property var result: {
        languageRevision
        return Converter.convert(amountField.text, fromBox.currentValue, toBox.currentValue)
    }
    // The amount as people here read it (feet and inches for a height in the
    // US), shown under the result where CLDR has a preference for it.
    readonly property var preferred: {
        languageRevision
        return Converter.preferred(amountField.text, fromBox.currentValue)
    }
    readonly property string preferredText: preferred.valid && preferred.preferred ? preferred.text : ""

    width: 460
    height: 310
    visible: true
    title: qsTr("Tesmara converter")

    Connections {
        target: Converter
        function onLanguageChanged() { ++window.languageRevision }
    }

    function showCategory(categoryId) {
        categoryBox.currentIndex = categoryBox.indexOfValue(categoryId)
        fromUnits.categoryId = categoryId
        toUnits.categoryId = categoryId
    }

    function fillFrom(text) {
        const read = Query.read(text)
        if (!read.valid)
            return
        showCategory(read.categoryId)
        amountField.text = read.amount
        fromBox.currentIndex = fromUnits.indexOfUnit(read.unitId)
        toBox.currentIndex = toUnits.indexOfUnit(read.targets.length ? read.targets[0].unitId : read.unitId)
    }

    Component.onCompleted: {
        showCategory(0)
        fromBox.currentIndex = fromUnits.indexOfUnit(2007) // km
        toBox.currentIndex = toUnits.indexOfUnit(2024) // mi
        if (query)
            fillFrom(query)
        amountField.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        ComboBox {
            id: categoryBox
            Layout.fillWidth: true
            model: CategoryModel {}
            textRole: "name"
            valueRole: "categoryId"
            onActivated: {
                window.showCategory(currentValue)
                fromBox.currentIndex = 0
                toBox.currentIndex = Math.min(1, toUnits.count - 1)
            }
        }

        RowLayout {
            spacing: 10
            TextField {
                id: amountField
                Layout.preferredWidth: 140
                placeholderText: qsTr("Amount")
                selectByMouse: true
            }
            ComboBox {
                id: fromBox
                Layout.fillWidth: true
                model: UnitModel { id: fromUnits }
                textRole: "description"
                valueRole: "unitId"
            }
        }

        RowLayout {
            spacing: 10
            Label {
                Layout.preferredWidth: 140
                horizontalAlignment: Text.AlignRight
                text: qsTr("in")
            }
            ComboBox {
                id: toBox
                Layout.fillWidth: true
                model: UnitModel { id: toUnits }
                textRole: "description"
                valueRole: "unitId"
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 6
            font.pixelSize: 26
            elide: Text.ElideRight
            text: window.result.valid ? window.result.text : amountField.text.trim() === "" ? "" : "–"
        }

        Label {
            Layout.fillWidth: true
            elide: Text.ElideRight
            color: palette.placeholderText
            visible: window.preferredText !== "" && window.preferredText !== window.resultText
            text: qsTr("Here: %1").arg(window.preferredText)
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            spacing: 10
            Label {
                Layout.fillWidth: true
                elide: Text.ElideRight
                color: palette.placeholderText
                text: ExchangeRates.running ? qsTr("Downloading the exchange rates…")
                    : ExchangeRates.error !== UpdateJob.NoError ? ExchangeRates.errorString
                    : isNaN(ExchangeRates.date.getTime()) ? qsTr("No exchange rates yet")
                    : qsTr("Exchange rates of %1").arg(Qt.formatDate(ExchangeRates.date, Qt.ISODate))
            }
            Button {
                text: qsTr("Update rates")
                enabled: !ExchangeRates.running
                onClicked: ExchangeRates.update()
            }
        }
    }
}
