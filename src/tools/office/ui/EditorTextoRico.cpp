#include "EditorTextoRico.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool EditarTextoRico(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto)
{
    if (TFabrica<IEditorTextoRico>::Registrada())
        return TFabrica<IEditorTextoRico>::Criar()->Executar(dono, tipo, nomeArquivo, texto);
    return EditorTextoSimples(dono, tipo, nomeArquivo, texto);
}

bool EditorTextoSimples(QWidget *dono, int, const QString &nomeArquivo, QString &texto)
{
    QDialog janela(dono);
    janela.setObjectName(QStringLiteral("EditorTextoSimples"));
    janela.setWindowTitle(QStringLiteral("Editando Documento %1").arg(QFileInfo(nomeArquivo).fileName()));
    auto *editor = new QPlainTextEdit(&janela);
    editor->setObjectName(QStringLiteral("Editor"));
    editor->setPlainText(texto);
    auto *salvar = new QPushButton(QStringLiteral("&Salvar"), &janela);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), &janela);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    QObject::connect(salvar, &QPushButton::clicked, &janela, &QDialog::accept);
    QObject::connect(fechar, &QPushButton::clicked, &janela, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(salvar);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(&janela);
    layout->addWidget(editor);
    layout->addLayout(botoes);
    janela.resize(640, 480);

    if (janela.exec() != QDialog::Accepted)
        return false;
    texto = editor->toPlainText();
    return true;
}
