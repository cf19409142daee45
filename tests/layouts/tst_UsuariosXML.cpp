/*
 * Checks the window that keeps the list of users allowed on a record, in its individual form
 * (Abrir) and its batch form (AbrirLote). Individual changes are written at once, while batch
 * actions gather in a grid and reach the records only on confirmation. The user search is replaced
 * by a queue the cases fill beforehand, one entry per click that asks for a user. Both forms
 * return whether anything was changed, and the audit count confirms it.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"
#include "RelatoriosEspecificos.h"
#include "UsuariosPermitidos.h"
#include "frmUsuariosXML.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QQueue>
#include <QTabWidget>
#include <QTableWidget>

class JanelaUsuariosXML : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A failed ASSERT in SetUp makes gtest skip the body of the case.
        ASSERT_TRUE(CriarCamposContador());
        // XML_USUARIOS is left out, so the three layouts start without a list of users.
        for (int id : {1, 2, 3})
            Banco().Executar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, DESCRICAO) "
                                            "values (%1, 'KOLT', 'Layout %1')")
                                 .arg(id));
        // Each search takes the next queued user, or a default TInfoUsuario when the queue is
        // empty. The lambda holds this, so TearDown removes it before the fixture goes away.
        TFabrica<IPesquisaUsuario>::RegistrarChamada([this] {
            return FEscolhas.isEmpty() ? TInfoUsuario{} : FEscolhas.dequeue();
        });
    }
    void TearDown() override
    {
        TFabrica<IPesquisaUsuario>::Remover();
        TesteBanco::TearDown();
    }
    // Unpacks the list stored in the database, so it shows what was saved, not what the grid
    // displays.
    QList<TUsuarioPermitido> Usuarios(int id)
    {
        return LerPacoteUsuarios(
            Banco().Valor(QStringLiteral("select XML_USUARIOS from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = %1").arg(id))
                .toString());
    }

    QQueue<TInfoUsuario> FEscolhas;
    TDialogosTeste FDialogos;
};

TEST_P(JanelaUsuariosXML, IndividualGravaCadaMudanca)
{
    // The same user twice and then the number -1, which stands for a search closed without a
    // choice.
    FEscolhas.enqueue({12, QStringLiteral("joao"), QStringLiteral("João da Silva")});
    FEscolhas.enqueue({12, QStringLiteral("joao"), QStringLiteral("João da Silva")});
    FEscolhas.enqueue({-1, QString(), QString()});
    QuandoAbrir<TfrmUsuariosXML>([this](TfrmUsuariosXML *janela) {
        EXPECT_EQ(janela->pgcUsuarios->currentIndex(), 0);
        janela->btnAdicionar->click();
        janela->btnAdicionar->click();   // already there
        janela->btnAdicionar->click();   // nothing chosen
        EXPECT_EQ(janela->grdUsuarios->rowCount(), 1);
        // Read while the window is still open: the addition is already stored before Fechar.
        EXPECT_EQ(Usuarios(2).size(), 1);
        janela->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("usuarios_xml.png")));
        janela->btnFechar->click();
    });
    EXPECT_TRUE(TfrmUsuariosXML::Abrir(2, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL")));
    // Three clicks leave one audit line, since the duplicate and the empty choice change nothing.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA")).toInt(), 1);

    // Opening again proves that the user is loaded from the stored package; column 2 holds the
    // full name.
    QuandoAbrir<TfrmUsuariosXML>([](TfrmUsuariosXML *janela) {
        EXPECT_EQ(janela->grdUsuarios->item(0, 2)->text(), QStringLiteral("João da Silva"));
        janela->grdUsuarios->setCurrentCell(0, 0);
        janela->btnRemover->click();
        janela->btnFechar->click();
    });
    EXPECT_TRUE(TfrmUsuariosXML::Abrir(2, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL")));
    // Removing the last user leaves null in the column, not a package without users.
    EXPECT_TRUE(ValorNulo(Banco().Valor(QStringLiteral("select XML_USUARIOS from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = 2"))));

    QuandoAbrir<TfrmUsuariosXML>([](TfrmUsuariosXML *janela) { janela->btnFechar->click(); });
    // Opened and closed without a change, so the result is false.
    EXPECT_FALSE(TfrmUsuariosXML::Abrir(2, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL")));
}

TEST_P(JanelaUsuariosXML, LoteLimparEAdicionar)
{
    FEscolhas.enqueue({7, QStringLiteral("bia"), QStringLiteral("Bia")});
    // Queued up front, because the whole conversation with the window happens inside AbrirLote.
    FDialogos.respostas.enqueue(true);
    QuandoAbrir<TfrmUsuariosXML>([this](TfrmUsuariosXML *janela) {
        EXPECT_EQ(janela->pgcUsuarios->currentIndex(), 1);
        janela->btnLimpar->click();
        janela->btnLimpar->click();
        EXPECT_EQ(FDialogos.mensagens.size(), 1);
        // EXPECT carries on after a failure, so the message is read only if there is one.
        if (!FDialogos.mensagens.isEmpty()) {
            EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Limpar Usuários"));
            EXPECT_EQ(FDialogos.mensagens[0].texto, QStringLiteral("Não é possível adicionar mais de uma ação de limpeza."));
        }
        janela->btnLoteAdicionar->click();
        // Two clicks on Limpar and one on Adicionar give two rows, because the second clear was
        // refused.
        EXPECT_EQ(janela->grdLote->rowCount(), 2);
        EXPECT_EQ(janela->grdLote->item(0, 0)->text(), QStringLiteral("Limpar"));
        EXPECT_EQ(janela->grdLote->item(1, 0)->text(), QStringLiteral("Adicionar"));
        janela->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("usuarios_xml_lote.png")));
        janela->btnConfirmar->click();
    });
    ASSERT_TRUE(TfrmUsuariosXML::AbrirLote({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                           QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL")));
    // The actions run in grid order: clearing first and adding afterwards leaves user 7 alone in
    // each layout. The other order would leave nobody.
    for (int id : {1, 2, 3}) {
        const QList<TUsuarioPermitido> usuarios = Usuarios(id);
        ASSERT_EQ(usuarios.size(), 1) << id;
        EXPECT_EQ(usuarios[0].Id, 7);
    }
    // Three layouts times two actions, clear and add, give six lines.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA")).toInt(), 6);

    // Cancelled: nothing applied.
    FEscolhas.enqueue({8, QStringLiteral("rui"), QStringLiteral("Rui")});
    QuandoAbrir<TfrmUsuariosXML>([](TfrmUsuariosXML *janela) {
        janela->btnLoteExcluir->click();
        janela->btnCancelar->click();
    });
    EXPECT_FALSE(TfrmUsuariosXML::AbrirLote({QStringLiteral("1")}, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"),
                                            QStringLiteral("REFERENCIAL")));
    // Still six: the cancelled batch left no trace.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA")).toInt(), 6);
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaUsuariosXML, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
