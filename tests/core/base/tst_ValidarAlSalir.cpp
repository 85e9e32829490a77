#include "ContadorSalidas.h"
#include "Pruebas.h"

#include "core/base/ValidarAlSalir.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class tst_ValidarAlSalir : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void destinos_data();
    void destinos();
};

// A box whose check stops the leaving keeps the clerk in it: the box he
// clicked into was never where he stopped, so its own leave rule does not
// run as the focus comes back; a control that causes no validation (the
// window's cancel) is reached without the check.
void tst_ValidarAlSalir::destinos_data()
{
    QTest::addColumn<bool>("aCancelar");
    QTest::newRow("otra caja") << false;
    QTest::newRow("cancelar") << true;
}

void tst_ValidarAlSalir::destinos()
{
    QFETCH(bool, aCancelar);
    QDialog dialogo;
    auto *columna = new QVBoxLayout(&dialogo);
    auto *caja = new QLineEdit(&dialogo);
    auto *otra = new QLineEdit(&dialogo);
    auto *cancelar = new QPushButton(u"Cancelar"_s, &dialogo);
    for (QWidget *w : {static_cast<QWidget *>(caja), static_cast<QWidget *>(otra), static_cast<QWidget *>(cancelar)})
        columna->addWidget(w);
    int comprobaciones = 0;
    ValidarAlSalir::Instalar(
        caja,
        [&comprobaciones] {
            ++comprobaciones;
            return true;
        },
        {cancelar});
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    caja->setFocus();
    QTRY_VERIFY(caja->hasFocus());
    auto *salidasOtra = new ContadorSalidas(otra);
    auto *salidasCancelar = new ContadorSalidas(cancelar);

    QWidget *destino = aCancelar ? static_cast<QWidget *>(cancelar) : otra;
    QTest::mouseClick(destino, Qt::LeftButton);
    if (aCancelar) {
        QTest::qWait(20);
        QCOMPARE(comprobaciones, 0);
        QVERIFY(cancelar->hasFocus());
        return;
    }
    QTRY_VERIFY(caja->hasFocus());
    QCOMPARE(comprobaciones, 1);
    QCOMPARE(salidasOtra->cuantas, 0);
    QCOMPARE(salidasCancelar->cuantas, 0);
}

KANTELO_PRUEBA(tst_ValidarAlSalir)
#include "tst_ValidarAlSalir.moc"
