#include "AberturaArquivo.h"
#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DocumentosDigitalizados.h"
#include "DialogosTeste.h"
#include "F_Historico_Padrao.h"
#include "F_Processos.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class JanelaProcessos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The dialog offers the test's own type only.
        Banco().Executar(QStringLiteral("delete from ZEQ_TP_OCORRENCIA"));
        Banco().Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, "
                                        "ST_TP_OCORRENCIA, CODSIS, OBRIGATORIO) values (9001, 'BAIXA', 2, 1, 0, 'S')"));
    }
    void Gravar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }
    QString Arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = FPasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // A window a failed check left open is closed, so the case goes on.
    static void FecharSeAberta(TF_Processos *janela, const TDialogosTeste &dialogos)
    {
        if (!janela->isVisible())
            return;
        ADD_FAILURE() << "a janela ficou aberta: "
                      << (dialogos.mensagens.isEmpty() ? std::string() : dialogos.mensagens.last().texto.toStdString());
        janela->reject();
    }

    QString Valor(const QString &sql) { return Banco().Valor(sql).toString(); }

    QTemporaryDir FPasta;
};

// OK checks the fields in order and closes only when all pass.
TEST_P(JanelaProcessos, ConferenciasDoOK)
{
    TDialogosTeste dialogos;
    TF_Processos janela;
    janela.xObrigatorio = true;
    janela.PreparaFormulario(QStringLiteral("KOCD"), QStringLiteral("Nova Ocorrência"));
    Gravar(janela, QStringLiteral("processos"));

    janela.btOKClick();
    janela.edtProcesso->setText(QStringLiteral("12"));
    janela.edtAno->setText(QStringLiteral("2024"));
    janela.btOKClick();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Preenchimento do número do processo é obrigatorio!"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("A ocorrência é obrigatória"));
    EXPECT_EQ(janela.result(), QDialog::Rejected);

    // Quick insert: blank refused, a text becomes the chosen occurrence.
    janela.btNovaOcorrenciaClick();
    janela.btOKClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Salve ou cancele a alteração no campo sinalizado."));
    janela.edtOcorrencia->setText(QStringLiteral("  "));
    janela.btSalvarOcorrenciaClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é permitido a inserção de ocorrências em branco."));
    janela.edtOcorrencia->setText(QStringLiteral("PAGA"));
    janela.btSalvarOcorrenciaClick();
    EXPECT_TRUE(janela.edtOcorrencia->isHidden());
    EXPECT_EQ(janela.cbOcorrencia->currentText(), QStringLiteral("PAGA"));

    const int mensagens = dialogos.mensagens.size();
    janela.btOKClick();
    EXPECT_EQ(dialogos.mensagens.size(), mensagens);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    const TDadosOcorrencia dados = janela.Dados();
    EXPECT_EQ(dados.IdTpOcorrencia, 9001);
    EXPECT_GT(dados.IdOcorrencia, 0);
}

// The chosen model replaces the history; a text saved belongs to the module.
TEST_P(JanelaProcessos, HistoricoPadrao)
{
    Banco().Executar(QStringLiteral("insert into ZEQ_HISTORICO_PADRAO (RESUMO, HISTORICO_PADRAO) "
                                    "values ('Comum', 'texto comum')"));
    TF_Historico_Padrao modelos;
    ASSERT_EQ(modelos.lstResumos->count(), 1);
    modelos.btEditarClick();
    modelos.mmHistorico->setPlainText(QStringLiteral("texto novo"));
    Gravar(modelos, QStringLiteral("historico_padrao_edicao"));
    modelos.btSalvarClick();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select MODULO from ZEQ_HISTORICO_PADRAO")).toString(), QStringLiteral("KOLT"));
    Gravar(modelos, QStringLiteral("historico_padrao"));
    modelos.btTransferirClick();
    EXPECT_TRUE(modelos.Transfere);
    EXPECT_EQ(modelos.Texto(), QStringLiteral("texto novo"));
}

// A text the server refuses is told under the window's title and stays in
// edit with what was typed; nothing is written.
TEST_P(JanelaProcessos, HistoricoPadraoRecusado)
{
    TDialogosTeste dialogos;
    Banco().Executar(QStringLiteral("alter table ZEQ_HISTORICO_PADRAO add constraint ZEQ_HISTORICO_PADRAO_CK_TESTE "
                                    "check (RESUMO <> 'Recusado')"));
    TF_Historico_Padrao modelos;
    modelos.btNovoClick();
    modelos.edtResumo->setText(QStringLiteral("Recusado"));
    modelos.mmHistorico->setPlainText(QStringLiteral("texto recusado"));
    modelos.btSalvarClick();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Históricos Padrão"));
    EXPECT_TRUE(modelos.Ciclo().Inserindo());
    EXPECT_TRUE(modelos.btSalvar->isEnabled());
    EXPECT_EQ(modelos.mmHistorico->toPlainText(), QStringLiteral("texto recusado"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_HISTORICO_PADRAO")).toInt(), 0);

    // Closing with the refused text still typed asks; Cancelar keeps it.
    modelos.show();
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    modelos.close();
    EXPECT_TRUE(modelos.isVisible());
    EXPECT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_TRUE(modelos.Ciclo().Inserindo());

    modelos.edtResumo->setText(QStringLiteral("Aceito"));
    modelos.btSalvarClick();
    EXPECT_TRUE(modelos.Ciclo().Navegando());
    ASSERT_EQ(modelos.lstResumos->count(), 1);
    EXPECT_EQ(modelos.Texto(), QStringLiteral("texto recusado"));
}

// The occurrence frame's three ways in: a new row with its files, the same
// row edited in place, shown read-only; a refusal answers false.
TEST_P(JanelaProcessos, EntradasDaJanela)
{
    TDialogosTeste dialogos;
    // A mandatory occurrence is satisfied by the type's default.
    Banco().Executar(QStringLiteral("insert into ZEQ_OCORRENCIA (ID_OCORRENCIA, ID_TP_OCORRENCIA, DS_OCORRENCIA, "
                                    "ST_OCORRENCIA) values (9101, 9001, 'PAGA EM DIA', 1)"));
    Banco().Executar(QStringLiteral("update ZEQ_TP_OCORRENCIA set PADRAO = 9101 where ID_TP_OCORRENCIA = 9001"));
    const QString anexo = Arquivo(QStringLiteral("termo.pdf"), QByteArrayLiteral("%PDF-1.4 termo"));

    dialogos.respostas.enqueue(true);   // no protocol register: go on
    QuandoAbrir<TF_Processos>([&](TF_Processos *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Nova Ocorrência"));
        janela->edtProcesso->setText(QStringLiteral("12"));
        janela->edtAno->setText(QStringLiteral("2024"));
        janela->cbTipo->setCurrentIndex(janela->cbTipo->findData(9001));
        EXPECT_EQ(janela->cbOcorrencia->currentData().toInt(), 9101);
        janela->mmHistorico->setPlainText(QStringLiteral("primeira ção"));
        janela->AdicionarAnexo(anexo);
        janela->btOK->click();
        FecharSeAberta(janela, dialogos);
    });
    ASSERT_TRUE(TF_Processos::NovaOcorrencia(456, QStringLiteral("KOCD"), QStringLiteral("Dívida - ")));
    const QString chave = Valor(QStringLiteral("select REFERENCIAL from UVE_OCORRENCIAS where REF_ORIGEM = 456"));
    ASSERT_FALSE(chave.isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("select PROCESSO from UVE_OCORRENCIAS where REFERENCIAL = ") + chave),
              QStringLiteral("12/2024"));
    EXPECT_EQ(Valor(QStringLiteral("select ID_OCORRENCIA from UVE_OCORRENCIAS where REFERENCIAL = ") + chave),
              QStringLiteral("9101"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO where TABELA = 'UVE_OCORRENCIAS' "
                                   "and ID_REG_TABELA = ") + chave),
              QStringLiteral("1"));
    EXPECT_EQ(Valor(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like 'Dívida - Gravou a nova%'")),
              QStringLiteral("Dívida - Gravou a nova Ocorrência de Processo 12/2024 do cadastro"));

    // Editing shows the stored row and changes it in place; Cancel writes nothing.
    dialogos.respostas.enqueue(true);
    QuandoAbrir<TF_Processos>([&](TF_Processos *janela) {
        EXPECT_EQ(janela->edtProcesso->text(), QStringLiteral("12"));
        EXPECT_EQ(janela->edtAno->text(), QStringLiteral("2024"));
        EXPECT_EQ(janela->cbTipo->currentData().toInt(), 9001);
        EXPECT_EQ(janela->mmHistorico->toPlainText(), QStringLiteral("primeira ção"));
        EXPECT_EQ(janela->gbAnexar->title(), QStringLiteral("Anexar (1 Arquivo)"));
        janela->mmHistorico->setPlainText(QStringLiteral("segunda"));
        janela->btOK->click();
        FecharSeAberta(janela, dialogos);
    });
    EXPECT_TRUE(TF_Processos::EditarOcorrencia(456, chave.toInt(), 0, QStringLiteral("KOCD"), QStringLiteral("Dívida - "), 0));
    QuandoAbrir<TF_Processos>([](TF_Processos *janela) {
        janela->mmHistorico->setPlainText(QStringLiteral("descartada"));
        janela->btCancelar->click();
    });
    EXPECT_TRUE(TF_Processos::EditarOcorrencia(456, chave.toInt(), 0, QStringLiteral("KOCD"), QStringLiteral("Dívida - "), 0));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), QStringLiteral("1"));
    EXPECT_EQ(Valor(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where REFERENCIAL = ") + chave),
              QStringLiteral("segunda"));
    // The stored file was shown, not stored again.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")), QStringLiteral("1"));

    QuandoAbrir<TF_Processos>([&](TF_Processos *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Visualização de Ocorrência"));
        EXPECT_EQ(janela->edtProcesso->text(), QStringLiteral("12"));
        EXPECT_EQ(janela->cbOcorrencia->currentText(), QStringLiteral("PAGA EM DIA"));
        EXPECT_TRUE(janela->mmHistorico->isReadOnly());
        EXPECT_TRUE(janela->btOK->isHidden());
        EXPECT_EQ(janela->btCancelar->text(), QStringLiteral("&Fechar"));
        // The stored file is listed, counted in the caption, and opens;
        // nothing is added or removed from here.
        EXPECT_EQ(janela->gbAnexar->title(), QStringLiteral("Anexar (1 Arquivo)"));
        EXPECT_EQ(janela->lstAnexos->rowCount(), 1);
        EXPECT_EQ(janela->lstAnexos->item(0, TF_Processos::colArquivo)->text(), QStringLiteral("termo.pdf"));
        EXPECT_EQ(janela->lstAnexos->item(0, TF_Processos::colRemover), nullptr);
        EXPECT_TRUE(janela->btAnexar->isHidden());
        janela->lstAnexosCellClicked(0, TF_Processos::colVisualizar);
        janela->lstAnexosCellClicked(0, TF_Processos::colRemover);
        EXPECT_EQ(janela->lstAnexos->rowCount(), 1);
        Gravar(*janela, QStringLiteral("processos_visualizacao"));
        janela->btCancelar->click();
    });
    QStringList abertos;
    TFabrica<IAberturaArquivo>::RegistrarChamada([&](const QString &arquivo) {
        abertos.append(arquivo);
        return true;
    });
    TF_Processos::VisualizarOcorrencia(chave.toInt());
    TFabrica<IAberturaArquivo>::Remover();
    ASSERT_EQ(abertos.size(), 1);
    QFile aberto(abertos.first());
    ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
    EXPECT_EQ(aberto.readAll(), QByteArrayLiteral("%PDF-1.4 termo"));

    // A system occurrence edited without the correction right is refused:
    // the reason reaches the caller under the occurrence's message.
    Banco().Executar(QStringLiteral("update UVE_OCORRENCIAS set EDITAVEL = 1, MOTIVO = 125"));
    Banco().Executar(QStringLiteral("update ZEQ_TP_OCORRENCIA set CODSIS = 125 where ID_TP_OCORRENCIA = 9001"));
    QuandoAbrir<TF_Processos>([&](TF_Processos *janela) {
        janela->btOK->click();
        FecharSeAberta(janela, dialogos);
    });
    EXPECT_EQ(Recusa([&] { TF_Processos::EditarOcorrencia(456, chave.toInt(), 125, QStringLiteral("KOCD"), QString(), 1); }),
              QStringLiteral("Ocorreu um erro ao salvar a ocorrência!\r\nEssa ocorrência não pode ser alterada!"));
    EXPECT_EQ(Valor(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where REFERENCIAL = ") + chave),
              QStringLiteral("segunda"));
}

// "Visualizar" hands the desktop a private copy of a known document type
// only; "Remover" asks first.
TEST_P(JanelaProcessos, AnexosVisualizarERemover)
{
    TDialogosTeste dialogos;
    QStringList abertos;
    bool aceita = true;
    TFabrica<IAberturaArquivo>::RegistrarChamada([&](const QString &arquivo) {
        abertos.append(arquivo);
        return aceita;
    });
    TF_Processos janela;
    janela.AdicionarAnexo(Arquivo(QStringLiteral("laudo.pdf"), QByteArrayLiteral("%PDF laudo")));
    janela.AdicionarAnexo(Arquivo(QStringLiteral("rodar.sh"), QByteArrayLiteral("echo")));
    janela.AdicionarAnexo(FPasta.filePath(QStringLiteral("sumiu.pdf")));
    EXPECT_EQ(janela.gbAnexar->title(), QStringLiteral("Anexar (3 Arquivos)"));
    EXPECT_EQ(janela.lstAnexos->item(0, TF_Processos::colVisualizar)->text(), QStringLiteral("Visualizar"));
    Gravar(janela, QStringLiteral("processos_anexos"));

    janela.lstAnexosCellClicked(0, TF_Processos::colVisualizar);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_NE(QFileInfo(abertos[0]).absolutePath(), QFileInfo(FPasta.path()).absoluteFilePath());
    QFile copia(abertos[0]);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArrayLiteral("%PDF laudo"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    aceita = false;
    janela.lstAnexosCellClicked(0, TF_Processos::colVisualizar);
    janela.lstAnexosCellClicked(1, TF_Processos::colVisualizar);
    janela.lstAnexosCellClicked(2, TF_Processos::colVisualizar);
    EXPECT_EQ(abertos.size(), 2);   // the script is never handed over
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Abrir Documento"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Não foi encontrado aplicativo associado para abrir o documento!"));
    for (int i : {1, 2})
        EXPECT_TRUE(dialogos.mensagens[i].texto.startsWith(QStringLiteral("Não foi possível realizar a leitura do documento.\n")))
            << dialogos.mensagens[i].texto.toStdString();
    TFabrica<IAberturaArquivo>::Remover();

    dialogos.respostas.enqueue(false);
    janela.lstAnexosCellClicked(1, TF_Processos::colRemover);
    EXPECT_EQ(janela.lstAnexos->rowCount(), 3);
    dialogos.respostas.enqueue(true);
    janela.lstAnexosCellClicked(1, TF_Processos::colRemover);
    EXPECT_EQ(janela.lstAnexos->rowCount(), 2);
    EXPECT_EQ(janela.lstAnexos->item(1, TF_Processos::colArquivo)->text(), QStringLiteral("sumiu.pdf"));
    EXPECT_EQ(janela.gbAnexar->title(), QStringLiteral("Anexar (2 Arquivos)"));
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja Apagar o Registro? "));
}

// The file dialog opens on every document type the program opens at once,
// so a PDF, a scanned picture or an office file shows without a change of
// filter; every file remains one choice away.
TEST_P(JanelaProcessos, DialogoDeAnexosAbreNosDocumentos)
{
    const QString laudo = Arquivo(QStringLiteral("laudo.pdf"), QByteArrayLiteral("%PDF laudo"));
    TF_Processos janela;
    EXPECT_EQ(janela.gbAnexar->title(), QStringLiteral("Anexar (0 Arquivos)"));
    QString filtro;
    QStringList filtros;
    QuandoAbrir<QFileDialog>([&](QFileDialog *dialogo) {
        filtro = dialogo->selectedNameFilter();
        filtros = dialogo->nameFilters();
        // Typed into the name box: once the dialog is active, selectFile
        // leaves the focused box as it is, and accept has nothing to take.
        auto *nome = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        nome->setText(laudo);
        static_cast<QDialog *>(dialogo)->accept();
    });
    janela.btAnexarClick();
    EXPECT_TRUE(filtro.startsWith(QStringLiteral("Documentos e imagens ("))) << filtro.toStdString();
    for (const char *mascara : {"*.pdf", "*.jpg", "*.png", "*.bmp", "*.docx", "*.odt", "*.xlsx", "*.dwg"})
        EXPECT_TRUE(filtro.contains(QLatin1String(mascara))) << mascara;
    EXPECT_EQ(filtros.last(), QStringLiteral("Todos os arquivos (*)"));
    ASSERT_EQ(janela.lstAnexos->rowCount(), 1);
    EXPECT_EQ(janela.gbAnexar->title(), QStringLiteral("Anexar (1 Arquivo)"));
}

// The year takes digits only, and OK refuses digits that make no year.
TEST_P(JanelaProcessos, AnoDoProcessoRecusado)
{
    TDialogosTeste dialogos;
    TF_Processos janela;
    janela.PreparaFormulario(QStringLiteral("KOCD"), QStringLiteral("Nova Ocorrência"));
    janela.edtProcesso->setText(QStringLiteral("12"));
    janela.edtAno->setFocus();
    Digitar(janela.edtAno, QStringLiteral("X202"));
    EXPECT_EQ(janela.edtAno->text(), QStringLiteral("202"));
    janela.btOKClick();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Ano do processo inválido")))
        << dialogos.mensagens[0].texto.toStdString();
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    // The refused year is selected, to be typed over.
    Digitar(janela.edtAno, QStringLiteral("2024"));
    EXPECT_EQ(janela.edtAno->text(), QStringLiteral("2024"));
    janela.btOKClick();
    // The year passes; the next check (the type's mandatory occurrence) speaks.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("A ocorrência é obrigatória"));
}

// "Visualizar" on an attachment that became a pipe, a device, a folder or a
// file too large says why at once and hands nothing to the desktop.
TEST_P(JanelaProcessos, AnexoHostilNaoEAberto)
{
    TDialogosTeste dialogos;
    QStringList abertos;
    TFabrica<IAberturaArquivo>::RegistrarChamada([&](const QString &arquivo) {
        abertos.append(arquivo);
        return true;
    });
    TF_Processos janela;
    const QList<TArquivoHostil> hostis = ArquivosHostis(FPasta.path(), TamanhoMaximoDocumento);
    for (const TArquivoHostil &hostil : hostis)
        janela.AdicionarAnexo(hostil.Caminho);
    for (int linha = 0; linha < hostis.size(); ++linha) {
        SCOPED_TRACE(hostis[linha].Nome);
        const TVigia vigia(QStringLiteral("A abertura de %1").arg(hostis[linha].Caminho));
        janela.lstAnexosCellClicked(linha, TF_Processos::colVisualizar);
        ASSERT_EQ(dialogos.mensagens.size(), linha + 1);
        EXPECT_TRUE(dialogos.mensagens.last().texto.contains(hostis[linha].Mensagem))
            << dialogos.mensagens.last().texto.toStdString();
    }
    EXPECT_TRUE(abertos.isEmpty());
    TFabrica<IAberturaArquivo>::Remover();
}

// On a new database the inscription's mandatory process (system code 124)
// finds its occurrence type: the dialog offers it, and the process typed is
// confirmed with that type.
// The test programs run as the module KOLT, and each case's changes to Info
// are put back after it.
class ProcessoBancoNovo : public TesteBanco
{
};

TEST_P(ProcessoBancoNovo, InscricaoConfirmada)
{
    TDialogosTeste dialogos;
    TFabrica<IJanelaProcesso>::Registrar([] { return TF_Processos::CriarJanelaProcesso(); });
    const int tipo = RetornaTPOcorrencia(124);
    ASSERT_GT(tipo, 0);
    QStringList oferecidos;
    QuandoAbrir<TF_Processos>([&oferecidos](TF_Processos *janela) {
        for (int i = 0; i < janela->cbTipo->count(); ++i)
            oferecidos.append(janela->cbTipo->itemText(i));
        janela->edtProcesso->setText(QStringLiteral("345"));
        janela->edtAno->setText(QStringLiteral("2026"));
        janela->btOKClick();
        if (janela->isVisible()) {
            ADD_FAILURE() << "a janela ficou aberta";
            janela->reject();
        }
    });
    const TInfoOcorrencia processo = PegarProcesso(true, 124, QString(), nullptr);
    TFabrica<IJanelaProcesso>::Remover();
    EXPECT_EQ(oferecidos, QStringList{QStringLiteral("Inscrição em Dívida Ativa")});
    EXPECT_TRUE(processo.Confirmado);
    EXPECT_EQ(processo.TipoOcorrencia, tipo);
    EXPECT_EQ(processo.Processo, QStringLiteral("345/2026"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, ProcessoBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaProcessos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
