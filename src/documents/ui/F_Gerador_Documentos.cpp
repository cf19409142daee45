#include "F_Gerador_Documentos.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "Info.h"

#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

TF_Gerador_Documentos::TF_Gerador_Documentos(QWidget *pai)
    : TF_Padrao(QStringLiteral("Gerador de Documentos"), pai)
{
    setObjectName(QStringLiteral("F_Gerador_Documentos"));
    auto *layout = new QVBoxLayout(this);
    lblTabelas = new QLabel(this);
    layout->addWidget(lblTabelas);
}

TF_Gerador_Documentos::~TF_Gerador_Documentos() = default;

// The column check, then the module's tables; without tables the window
// says so and closes, having taken nothing.
void TF_Gerador_Documentos::FormShow()
{
    TF_Padrao::FormShow();
    bool fechar = false;
    ExecutarAcao(this, [&] {
        if (!GarantirColunaParametros(AliasPadrao)) {
            fechar = true;
            return;
        }
        FTabelas = TabelasDocumento(AliasPadrao, Info.Modulo);
        if (FTabelas.isEmpty()) {
            Dialogos().Mensagem(QStringLiteral("Atenção!!!"), MensagemModuloSemDocumentos, IDialogos::TIcone::Aviso);
            fechar = true;
            return;
        }
        QStringList nomes;
        for (const TTabelaDocumento &tabela : FTabelas)
            nomes.append(tabela.Descricao);
        lblTabelas->setText(nomes.join(QLatin1Char('\n')));
    });
    if (fechar)
        QTimer::singleShot(0, this, &TF_Padrao::FecharJanela);
}

#include "moc_F_Gerador_Documentos.cpp"
