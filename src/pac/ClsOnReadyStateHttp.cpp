/*
 * Keeps a guarded pointer to the wait window and repaints the window on each setValue. Init
 * titles, centres and raises the window; setValue shows and draws it. A value of 0 closes it
 * through Terminar, which the destructor also calls.
 */
#include "ClsOnReadyStateHttp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

ClsOnReadyStateHttp::ClsOnReadyStateHttp()
    : m_caption(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
{
}

ClsOnReadyStateHttp::~ClsOnReadyStateHttp()
{
    Terminar();
}

void ClsOnReadyStateHttp::Init(FrmTimbrarStatus *form)
{
    m_FrmTimbrarStatus = form;
    if (!form)
        return;
    form->setWindowTitle(m_caption);
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->geometry();
        // Centres the form on the primary screen: a 400-pixel form on a 1920-pixel screen at 0
        // goes to left 760.
        form->move(area.left() + (area.width() - form->width()) / 2,
                   area.top() + (area.height() - form->height()) / 2);
    }
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void ClsOnReadyStateHttp::setValue(int valor)
{
    if (!m_FrmTimbrarStatus)
        return;
    if (!m_FrmTimbrarStatus->isVisible())
        m_FrmTimbrarStatus->show();
    m_valor = valor;
    Pintar();
    // Once, so the window is drawn before the request holds the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (valor == 0)
        Terminar();
}

void ClsOnReadyStateHttp::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_FrmTimbrarStatus)
        m_FrmTimbrarStatus->setWindowTitle(caption);
}

void ClsOnReadyStateHttp::Terminar()
{
    if (m_FrmTimbrarStatus)
        m_FrmTimbrarStatus->close(); // deletes it: the pointer drops it
    m_FrmTimbrarStatus.clear();
}

void ClsOnReadyStateHttp::Pintar()
{
    m_FrmTimbrarStatus->Limpiar();
    // Any value other than 1 leaves the window blank.
    if (m_valor == 1) {
        const QString texto =
            m_caption.isEmpty() ? u"      Timbrando Espere...   "_s : u"      "_s + m_caption;
        m_FrmTimbrarStatus->Imprimir(texto);
    }
}
