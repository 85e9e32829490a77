/*
 * Shows one article's stock per warehouse in a fixed-size white window: a read-only article box, a
 * five-column grid and a Salir button that closes it, as Esc does. Setting the article lists it at
 * once, and each activation lists the stored article again, so the figures are re-read from the
 * database whenever the window comes forward. Every listing rebuilds the grid before querying.
 */
#include "FrmExistenciasArticulos.h"

#include "ModMovimientosInv.h"

#include "core/base/Activacion.h"
#include "core/base/Colocar.h"
#include "core/base/Formato.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "doclines/GridDocumento.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// The money-style pattern of the stock and reserved columns; Cantidad trims any blanks the
// formatted text carries.
const QString PatronExistencia = u"$###,###,##0.00; -$###,###,##0.00;"_s;

QString Cantidad(const Decimal &valor)
{
    return Formato(valor, PatronExistencia).trimmed();
}

} // namespace

FrmExistenciasArticulos::FrmExistenciasArticulos(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FrmExistenciasArticulos"_s);
    setWindowTitle(u" "_s);
    // With CustomizeWindowHint only the title hint is kept, so the title bar shows no system
    // buttons and the window closes through Salir or Esc.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    setFixedSize(Twips(5600), Twips(4300));

    Image1 = Colocar<QLabel>(this, "Image1", {}, RectTwips(120, 120, 480, 480));
    Image1->setPixmap(style()->standardPixmap(QStyle::SP_FileDialogContentsView));
    Label12 = Colocar<QLabel>(this, "Label12", u"Consultando Almacenes"_s, RectTwips(720, 180, 4000, 360));
    QFont titulo(u"MS Sans Serif"_s, 12);
    titulo.setBold(true);
    Label12->setFont(titulo);
    LblArticulo = Colocar<QLabel>(this, "LblArticulo", u"Articulo"_s, RectTwips(120, 720, 5200, 255));
    LblArticulo->setAlignment(Qt::AlignCenter);
    QFont negrita = LblArticulo->font();
    negrita.setBold(true);
    LblArticulo->setFont(negrita);
    TxtArticulo = new QLineEdit(this);
    TxtArticulo->setObjectName(u"TxtArticulo"_s);
    TxtArticulo->setGeometry(RectTwips(1200, 1000, 3000, 315));
    TxtArticulo->setAlignment(Qt::AlignCenter);
    TxtArticulo->setReadOnly(true);
    TxtArticulo->setStyleSheet(u"background-color: #C0C0C0;"_s);
    MSFGExistencias = new QTableWidget(this);
    MSFGExistencias->setObjectName(u"MSFGExistencias"_s);
    MSFGExistencias->setGeometry(RectTwips(120, 1440, 5300, 2100));
    MSFGExistencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGExistencias->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFGExistencias->verticalHeader()->hide();
    cmdSalir = new QPushButton(u"Salir"_s, this);
    cmdSalir->setObjectName(u"cmdSalir"_s);
    cmdSalir->setGeometry(RectTwips(4200, 3660, 1200, 435));

    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);
    // Configured here so the grid has its headers and blank row before any article is set.
    ConfiguraMSFGExistencias();
    Activacion::AlActivarse(this, [this] { MostrarExistencias(m_articulo); });
}

void FrmExistenciasArticulos::setArticulo(const QString &articulo)
{
    // Kept before listing so a later activation lists the same article.
    m_articulo = articulo;
    TxtArticulo->setText(articulo);
    MostrarExistencias(articulo);
}

void FrmExistenciasArticulos::ConfiguraMSFGExistencias()
{
    MSFGExistencias->clear();
    MSFGExistencias->setColumnCount(5);
    MSFGExistencias->setHorizontalHeaderLabels(
        {u"SUCURSAL"_s, u"DESCRIP"_s, u"ALMACEN"_s, u"EXIST."_s, u"APART."_s});
    for (int c = 0; c < 5; ++c)
        ModMSFlexGrid::AnchoColumna(MSFGExistencias, c, 1000);
    // Rows go to 0 and VaciarGrid then leaves the single blank row a grid without lines shows.
    MSFGExistencias->setRowCount(0);
    ModMSFlexGrid::VaciarGrid(MSFGExistencias);
}

void FrmExistenciasArticulos::MostrarExistencias(const QString &articulo)
{
    ConfiguraMSFGExistencias();
    TxtArticulo->setText(articulo);
    QList<ModMovimientosInv::ExistenciaAlmacen> filas;
    ErrorBD error;
    // On a failed query the error is reported and the grid stays as ConfiguraMSFGExistencias left
    // it; an article with no stock rows also keeps just the blank row.
    if (!ModMovimientosInv::ExistenciasArticulo(articulo, &filas, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"MostrarExistencias"_s, ErrorManejado::De(error));
        return;
    }
    if (filas.isEmpty())
        return;
    MSFGExistencias->setUpdatesEnabled(false);
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const ModMovimientosInv::ExistenciaAlmacen &f = filas.at(i);
        const int r = i == 0 ? 1 : ModMSFlexGrid::AgregarRenglon(MSFGExistencias);
        const QStringList celdas{f.sucursal, f.descripcion, f.almacen, Cantidad(f.existencia), Cantidad(f.apartado)};
        for (int c = 0; c < celdas.size(); ++c)
            ModMSFlexGrid::PonerCelda(MSFGExistencias, r, c, celdas.at(c));
    }
    MSFGExistencias->setUpdatesEnabled(true);
    ModMSFlexGrid::ColoreaRenglonesGrid(MSFGExistencias);
    MSFGExistencias->setCurrentCell(0, 0);
    MSFGExistencias->selectRow(0);
    MSFGExistencias->scrollToTop();
    MSFGExistencias->setFocus();
}
