// Run by tst_relocatedinstall with the runner of the QML tests: the QML module
// of a moved install converts, in the language of the environment.
import QtQuick
import QtTest
import Tesmara

TestCase {
    name: "InstalledModule"

    UnitModel { id: lengths; categoryId: 0 }

    function test_convertsAndLists() {
        compare(Converter.convert(5, "km", "mi").text, "3.10686 Meilen")
        compare(Query.read("5 km in mi").results[0].symbolText, "3.10686 mi")
        compare(lengths.count, 36)
    }
}
