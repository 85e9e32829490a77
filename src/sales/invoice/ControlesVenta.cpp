#include "ControlesVenta.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "doclines/GridDocumento.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace ControlesVenta {

int &SiguienteTab()
{
    static int tab = 0;
    return tab;
}

void ReiniciarTabs()
{
    SiguienteTab() = 0;
}

QComboBox *Combo(QWidget *padre, QAnyStringView nombre, const QRect &lugar, bool editable)
{
    auto *combo = Nuevo<QComboBox>(padre, nombre, lugar);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    return combo;
}

QLineEdit *Texto(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *caja = Controles::Caja(padre, nombre, lugar);
    caja->setProperty(ModEstandar::PropiedadTabIndex, SiguienteTab()++);
    return caja;
}

CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &patron)
{
    auto *caja = Nuevo<CajaNumero>(padre, nombre, lugar);
    caja->setPatron(patron);
    return caja;
}

CajaNumero *Importe(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    return Numero(padre, nombre, lugar, Mod_Consulta_Catalogos_33::FormatoMoneda);
}

QCheckBox *Casilla(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar)
{
    auto *casilla = Colocar<QCheckBox>(padre, nombre, texto, lugar);
    casilla->setProperty(ModEstandar::PropiedadTabIndex, SiguienteTab()++);
    return casilla;
}

QLabel *Etiqueta(QWidget *padre, const QString &texto, int x, int y, int ancho)
{
    return Controles::Etiqueta(padre, {}, texto, RectTwips(x, y + 40, ancho, 285));
}

QTableWidget *Rejilla(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *grid = Nuevo<QTableWidget>(padre, nombre, lugar);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // An amount wider than its column is cut, never broken over two lines.
    grid->setWordWrap(false);
    return grid;
}

QPixmap Imagen(const QColor &color)
{
    QPixmap imagen(12, 12);
    imagen.fill(color);
    return imagen;
}

void Encabezados(QTableWidget *grid, const QStringList &textos, const QList<int> &anchos)
{
    grid->setColumnCount(int(textos.size()));
    grid->setHorizontalHeaderLabels(textos);
    QFont negrita(u"Arial"_s, 8);
    grid->setFont(negrita);
    negrita.setBold(true);
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem *h = grid->horizontalHeaderItem(c))
            h->setFont(negrita);
        ModMSFlexGrid::AnchoColumna(grid, c, c < anchos.size() ? anchos[c] : 1000);
    }
}

} // namespace ControlesVenta
