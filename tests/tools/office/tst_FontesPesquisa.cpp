#include "ArquivosHostis.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EscritorioTeste.h"
#include "Excecoes.h"
#include "FontesPesquisa.h"
#include "FuncoesArquivos.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TFontePesquisa fontestst_Fonte(const QString &assunto)
{
    TFontePesquisa fonte;
    fonte.Assunto = assunto;
    fonte.Complemento = QStringLiteral("Art. 5º");
    fonte.Fonte = QStringLiteral("CTN");
    fonte.PalavraChave = QStringLiteral("prescrição");
    fonte.Data = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
    return fonte;
}

QString fontestst_Arquivo(const QTemporaryDir &pasta, const QString &nome, const QByteArray &conteudo)
{
    const QString caminho = pasta.filePath(nome);
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(conteudo);
    return caminho;
}

} // namespace

class FontesPesquisa : public TesteBanco
{
protected:
    TInfoGuardado info;
};

// Adding, editing and deleting are audited under UVE_GERI_FONTES; the
// choices of the editors follow what is stored.
TEST_P(FontesPesquisa, IncluiEditaExcluiEAudita)
{
    TFontesPesquisa fontes(true);
    fontes.Abrir();
    TDialogosTeste dialogos;
    fontes.Salvar(fontestst_Fonte(QStringLiteral("Prescrição")), true);
    fontes.Salvar(fontestst_Fonte(QStringLiteral("Decadência")), true);
    EXPECT_EQ(fontes.Lista->Quantidade(), 2);
    EXPECT_EQ(fontes.Atual().Assunto, QStringLiteral("Decadência"));
    EXPECT_EQ(fontes.Assuntos, QStringList({QStringLiteral("Decadência"), QStringLiteral("Prescrição")}));
    EXPECT_EQ(fontes.Fontes, QStringList({QStringLiteral("CTN")}));

    TFontePesquisa alterada = fontes.Atual();
    EXPECT_EQ(alterada.Data.date(), QDate(2024, 3, 15));
    alterada.Fonte = QStringLiteral("Lei 6.830");
    fontes.Salvar(alterada, false);
    EXPECT_EQ(fontes.Atual().Fonte, QStringLiteral("Lei 6.830"));
    EXPECT_EQ(fontes.Fontes, QStringList({QStringLiteral("CTN"), QStringLiteral("Lei 6.830")}));

    EXPECT_NO_THROW(fontes.VerificarExclusao());
    ASSERT_TRUE(fontes.Excluir());
    EXPECT_EQ(fontes.Lista->Quantidade(), 1);
    EXPECT_TRUE(dialogos.perguntas.isEmpty());

    const auto linhas = LinhasAuditoriaEscritorio();
    ASSERT_EQ(linhas.size(), 4);
    for (const auto &linha : linhas)
        EXPECT_EQ(linha.first, QStringLiteral("UVE_GERI_FONTES"));
    EXPECT_EQ(linhas[0].second, QStringLiteral("Incluiu Fonte de Pesquisa Prescrição"));
    EXPECT_EQ(linhas[2].second, QStringLiteral("Editou Fonte de Pesquisa Decadência"));
    EXPECT_EQ(linhas[3].second, QStringLiteral("Excluiu Fonte de Pesquisa Decadência"));
}

// A user who may only query (UVE_PESQ_FONTES) writes nothing: no source, no
// document, no removal.
TEST_P(FontesPesquisa, ConsultaNaoGrava)
{
    Banco().Executar(QStringLiteral("insert into UVE_FONTE_PESQUISA (REFERENCIAL, ASSUNTO) values (1, 'Prescrição')"));
    QTemporaryDir pasta;
    TFontesPesquisa fontes(false);
    fontes.Abrir();
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);
    EXPECT_THROW(fontes.Salvar(fontestst_Fonte(QStringLiteral("Outra")), true), EKoltErro);
    EXPECT_THROW(fontes.Salvar(fontestst_Fonte(QStringLiteral("Outra")), false), EKoltErro);
    EXPECT_THROW(fontes.VerificarExclusao(), EKoltErro);
    EXPECT_THROW(fontes.Excluir(), EKoltErro);
    EXPECT_THROW(fontes.AdicionarFontes({fontestst_Arquivo(pasta, QStringLiteral("a.pdf"), "%PDF")}), EKoltErro);
    EXPECT_THROW(fontes.RemoverDocumento({1, QStringLiteral("a"), QStringLiteral(".pdf")}), EKoltErro);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ASSUNTO from UVE_FONTE_PESQUISA")).toString(),
              QStringLiteral("Prescrição"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")).toInt(), 0);
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
}

// Files are stored as their own bytes, in the order given, all or none; a
// document is given to the desktop only as a copy in the program's
// temporary folder, and only when its type is a known document type.
TEST_P(FontesPesquisa, DocumentosGuardamBytesENuncaExecutam)
{
    QTemporaryDir pasta;
    TFontesPesquisa fontes(true);
    fontes.Abrir();
    TDialogosTeste dialogos;
    fontes.Salvar(fontestst_Fonte(QStringLiteral("Prescrição")), true);

    QByteArray binario("%PDF-1.4\0\x01\xff fim", 16);
    fontes.AdicionarFontes({fontestst_Arquivo(pasta, QStringLiteral("parecer.2024.pdf"), binario),
                            fontestst_Arquivo(pasta, QStringLiteral("nota"), "sem extensão"),
                            fontestst_Arquivo(pasta, QStringLiteral("instalar.sh"), "#!/bin/sh\nrm -rf /\n")});
    const QList<TDocumentoDigitalizado> documentos = fontes.Documentos();
    ASSERT_EQ(documentos.size(), 3);
    EXPECT_EQ(documentos[0].Descricao, QStringLiteral("parecer.2024"));
    EXPECT_EQ(documentos[0].Extensao, QStringLiteral(".pdf"));
    EXPECT_EQ(documentos[1].Descricao, QStringLiteral("nota"));
    EXPECT_EQ(documentos[1].Extensao, QString());
    EXPECT_EQ(documentos[2].Extensao, QStringLiteral(".sh"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO where MODULO = 'FPQS' "
                                           "and TABELA = 'UVE_FONTE_PESQUISA'")).toInt(),
              3);

    const QString copia = fontes.PrepararAbertura(documentos[0]);
    EXPECT_TRUE(copia.endsWith(QStringLiteral("parecer_2024.pdf"))) << copia.toStdString();
    QFile arquivo(copia);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), binario);
    EXPECT_FALSE(QFileInfo(copia).isExecutable());
    // The copies go to a folder of this run alone: another session (or test
    // program) on the machine neither reads nor overwrites them.
    const QFileInfo pastaDaCopia(QFileInfo(copia).absolutePath());
    EXPECT_EQ(pastaDaCopia.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup
                                            | QFile::WriteGroup),
              QFileDevice::Permissions());
    EXPECT_THROW(fontes.PrepararAbertura(documentos[1]), EKoltErro);
    EXPECT_THROW(fontes.PrepararAbertura(documentos[2]), EKoltErro);

    // A stored name that climbs out of the folder stays inside it.
    const TDocumentoDigitalizado subindo{documentos[0].Id, QStringLiteral("../../etc/passwd"), QStringLiteral(".txt")};
    const QString dentro = GravarDocumentoTemporario(subindo, "x");
    EXPECT_EQ(QFileInfo(dentro).absolutePath(), QFileInfo(copia).absolutePath());

    // An extension longer than the column is refused by the server: none of
    // the files of that call is stored.
    EXPECT_THROW(fontes.AdicionarFontes({fontestst_Arquivo(pasta, QStringLiteral("b.pdf"), "b"),
                                         fontestst_Arquivo(pasta, QStringLiteral("c.docx"), "c")}),
                 EBancoDados);
    EXPECT_EQ(fontes.Documentos().size(), 3);

    ASSERT_TRUE(fontes.RemoverDocumento(documentos[1]));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_EQ(fontes.Documentos().size(), 2);
}

// A file that is no plain file, or too large for a document, is refused
// with its message, and the good files given with it are not stored.
TEST_P(FontesPesquisa, ArquivosHostisRecusadosSemNadaGravado)
{
    QTemporaryDir pasta;
    TFontesPesquisa fontes(true);
    fontes.Abrir();
    fontes.Salvar(fontestst_Fonte(QStringLiteral("Prescrição")), true);
    const QString bom = fontestst_Arquivo(pasta, QStringLiteral("a.pdf"), "%PDF");
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta.path(), TamanhoMaximoDocumento)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("A leitura da fonte %1").arg(hostil.Caminho));
        try {
            fontes.AdicionarFontes({bom, hostil.Caminho});
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")).toInt(), 0);
    }
}

// A database whose keyword column holds 20 characters: the clerk is told,
// the column is enlarged and the window must be opened again; the next
// opening goes on normally.
TEST_P(FontesPesquisa, PalavraChaveCurtaEAumentada)
{
    Banco().Executar(QStringLiteral("drop table UVE_FONTE_PESQUISA"));
    Banco().Executar(QStringLiteral("create table UVE_FONTE_PESQUISA (REFERENCIAL integer not null primary key, "
                                    "ASSUNTO varchar(50), COMPLEMENTO varchar(50), FONTE varchar(30), "
                                    "PALAVRA_CHAVE char(20), DATA timestamp)"));
    TDialogosTeste dialogos;
    EXPECT_TRUE(TFontesPesquisa::AumentarPalavraChave());
    EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("UVE_FONTE_PESQUISA"), QStringLiteral("PALAVRA_CHAVE")), 50);
    EXPECT_FALSE(TFontesPesquisa::AumentarPalavraChave());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, FontesPesquisa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
