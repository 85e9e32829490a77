#include "ControlesVenta.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "doclines/GridDocumento.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A pick that changes the entry emits the change and then the activation,
// both within the user's key, click or wheel on the combo or after its list
// was shown; a pick of the entry shown emits the activation alone. The
// change marks itself, that input or the list's showing clears the mark
// first, and an activation finding the mark was the same pick, answered.
class EleccionCombo : public QObject {
public:
    EleccionCombo(QComboBox *combo, bool porTexto, std::function<void()> accion)
        : QObject(combo), m_accion(std::move(accion)), m_lista(combo->view())
    {
        for (QObject *parte : {static_cast<QObject *>(combo), static_cast<QObject *>(combo->lineEdit()),
                               static_cast<QObject *>(m_lista)})
            if (parte)
                parte->installEventFilter(this);
        const auto cambio = [this] {
            m_cambiado = true;
            m_accion();
        };
        if (porTexto)
            connect(combo, &QComboBox::currentTextChanged, this, cambio);
        else
            connect(combo, &QComboBox::currentIndexChanged, this, cambio);
        connect(combo, &QComboBox::activated, this, [this] {
            if (!std::exchange(m_cambiado, false))
                m_accion();
        });
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The list answers its keys and clicks before any filter of ours:
        // its showing is what comes first there.
        if (objeto == m_lista) {
            if (evento->type() == QEvent::Show)
                m_cambiado = false;
            return false;
        }
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            m_cambiado = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> m_accion;
    QObject *m_lista;
    bool m_cambiado = false;
};

} // namespace

namespace ControlesVenta {

void AlElegir(QComboBox *combo, bool porTexto, const std::function<void()> &accion)
{
    new EleccionCombo(combo, porTexto, accion);
}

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
    if (editable)
        Controles::Editable(combo);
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
    return Numero(padre, nombre, lugar, Mod_Consulta_Catalogos_33::FormatoMonedaPesos);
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
