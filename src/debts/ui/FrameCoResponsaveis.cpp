/*
 * Shows a debt's co-responsibles in a grid. MostrarDivida stores the connection and debt that Ler
 * uses again whenever the inactive box is toggled, so it has to run before a toggle has a debt to
 * list.
 */
#include "FrameCoResponsaveis.h"

#include "AcaoJanela.h"
#include "CoResponsaveisDivida.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

TFrameCoResponsaveis::TFrameCoResponsaveis(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("FrameCoResponsaveis"));
    FSocios = new TConjuntoDados(QStringLiteral("qryCoResponsaveis"), this);
    grdCoResponsaveis = new TGradeKolt(this);
    grdCoResponsaveis->setObjectName(QStringLiteral("grdCoResponsaveis"));
    grdCoResponsaveis->setModel(FSocios);
    grdCoResponsaveis->DefinirResumos({{QStringLiteral("PERCENTAGEM"), TTipoResumo::Soma, QStringLiteral(",0 %"),
                                        true, false}});

    chkInativos = new QCheckBox(QStringLiteral("Exibir co-responsáveis inativos"), this);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(chkInativos);
    rodape->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grdCoResponsaveis, 1);
    layout->addLayout(rodape);

    connect(chkInativos, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { Ler(); }); });
}

void TFrameCoResponsaveis::MostrarDivida(const QString &conexao, int codigoDivida)
{
    FConexao = conexao;
    FDivida = codigoDivida;
    {
        // Unticking a ticked box would emit toggled and run Ler through ExecutarAcao, before the
        // direct call below reads the same list again. Blocked, there is one read, and its errors
        // go to the caller.
        const QSignalBlocker bloqueio(chkInativos);
        chkInativos->setChecked(false);
    }
    Ler();
}

void TFrameCoResponsaveis::Ler()
{
    // The debt is read again on each call, so a toggle does not work from a copy kept since
    // MostrarDivida.
    AbrirCoResponsaveis(*FSocios, FConexao, LerDividaAtual(FConexao, FDivida), chkInativos->isChecked());
    grdCoResponsaveis->DefinirPersonalizavel(FSocios->IndiceCampo(QStringLiteral("CODIGO_SOCIO")), false);
}
