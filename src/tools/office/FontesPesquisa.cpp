/*
 * Keeps the register of research sources and the documents attached to them. Abrir builds the
 * query from an optional condition, remembers that condition in FCondicao and refreshes the
 * choices; Salvar and Excluir end by calling it again, so the list comes back under the same
 * filter. The current row of Lista selects the source for editing, deleting and attaching, and
 * Referencial turns it into a number, with 0 for none. Methods that change sources or documents
 * pass through ExigirGerir first, while reading and opening ask for no right. AumentarPalavraChave
 * stands apart and works on the table's structure.
 */
#include "FontesPesquisa.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"

#include <QFileInfo>

namespace {

const QString fontes_Chave = QStringLiteral("UVE_GERI_FONTES");
const QString fontes_Tabela = QStringLiteral("UVE_FONTE_PESQUISA");
const QString fontes_Modulo = QStringLiteral("FPQS");

// Returns the first column of a query, trimmed. Null and blank values are left out, so the editors
// offer no empty choice.
QStringList fontes_Lista(const QString &sql)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    QStringList itens;
    while (consulta.Proximo()) {
        const QString item = consulta.Valor(0).toString().trimmed();
        if (!item.isEmpty())
            itens.append(item);
    }
    return itens;
}

// Blank text is stored as NULL: "  Direito " is bound as "Direito", but "   " as a null of type
// QString, which keeps the parameter's type known.
QVariant fontes_Texto(const QString &texto)
{
    const QString limpo = texto.trimmed();
    return limpo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(limpo);
}

} // namespace

TFontesPesquisa::TFontesPesquisa(bool gerir, QObject *dono)
    : QObject(dono)
    , FGerir(gerir)
{
    Lista = new TConjuntoDados(QStringLiteral("qryFontes"), this);
    Lista->DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    struct TCampoLista {
        const char *Nome;
        QMetaType::Type Tipo;
        const char *Rotulo;   // empty: not shown
    };
    // The columns in the order in which they are added. COMPLEMENTO and REFERENCIAL have no
    // caption and so stay hidden, but they must be declared: Atual reads the first and Referencial
    // the second.
    const TCampoLista campos[] = {
        {"ASSUNTO", QMetaType::QString, "Assunto"},
        {"FONTE", QMetaType::QString, "Fonte"},
        {"PALAVRA_CHAVE", QMetaType::QString, "Palavra Chave"},
        {"DATA", QMetaType::QDate, "Data"},
        {"COMPLEMENTO", QMetaType::QString, ""},
        {"REFERENCIAL", QMetaType::LongLong, ""},
    };
    for (const TCampoLista &definicao : campos) {
        TCampo campo;
        campo.Nome = QString::fromLatin1(definicao.Nome);
        campo.Tipo = definicao.Tipo;
        campo.Rotulo = QString::fromUtf8(definicao.Rotulo);
        campo.Visivel = !campo.Rotulo.isEmpty();
        Lista->AdicionarCampo(campo);
    }
}

bool TFontesPesquisa::AumentarPalavraChave()
{
    // Only a width of exactly 20 starts the change. Once the column has 50 the test fails and the
    // window opens normally.
    if (TamanhoCampoBD(AliasPadrao, fontes_Tabela, QStringLiteral("PALAVRA_CHAVE")) != 20)
        return false;
    try {
        TTransacao transacao(AliasPadrao);
        // Confirmed only when the change of the column reports success. The answer is true in
        // either case, since the width was 20 when it was read.
        if (AlterTableField_BDE(AliasPadrao, fontes_Tabela, QStringLiteral("PALAVRA_CHAVE"),
                                QStringLiteral("CHAR(50)")))
            transacao.Confirmar();
    } catch (const EKoltErro &) {
        // Left as it was; the next opening tries again.
    }
    return true;
}

void TFontesPesquisa::Abrir(const QString &condicao)
{
    // Kept trimmed for the reloads after a save or a deletion. A call without an argument
    // therefore also drops the earlier filter.
    FCondicao = condicao.trimmed();
    // The condition is the filter composer's, built from checked field
    // names and quoted values.
    QString sql = QStringLiteral("SELECT *\nFROM uve_fonte_pesquisa\n");
    if (!FCondicao.isEmpty())
        sql += QStringLiteral("WHERE ") + FCondicao + u'\n';
    sql += QStringLiteral("ORDER BY assunto");
    Lista->Fechar();
    Lista->DefinirSQL(sql);
    Lista->Abrir();
    CarregarEscolhas();
}

void TFontesPesquisa::CarregarEscolhas()
{
    // Read from the whole table and not from Lista, so a filter does not shorten the choices.
    Assuntos = fontes_Lista(QStringLiteral("SELECT DISTINCT ASSUNTO FROM UVE_FONTE_PESQUISA ORDER BY ASSUNTO"));
    Fontes = fontes_Lista(QStringLiteral("SELECT DISTINCT FONTE FROM UVE_FONTE_PESQUISA ORDER BY FONTE"));
    Complementos =
        fontes_Lista(QStringLiteral("SELECT DISTINCT COMPLEMENTO FROM UVE_FONTE_PESQUISA ORDER BY COMPLEMENTO"));
}

TFontePesquisa TFontesPesquisa::Atual() const
{
    TFontePesquisa fonte;
    // Without a current row the result is an empty source with an invalid date.
    if (Referencial() == 0)
        return fonte;
    fonte.Assunto = Lista->Valor(QStringLiteral("ASSUNTO")).toString().trimmed();
    fonte.Complemento = Lista->Valor(QStringLiteral("COMPLEMENTO")).toString().trimmed();
    fonte.Fonte = Lista->Valor(QStringLiteral("FONTE")).toString().trimmed();
    fonte.PalavraChave = Lista->Valor(QStringLiteral("PALAVRA_CHAVE")).toString().trimmed();
    const QDate data = Lista->Valor(QStringLiteral("DATA")).toDate();
    // The column is read as a date, so the time is set to 00:00. A null date becomes an invalid
    // QDateTime, which Salvar writes back as NULL.
    fonte.Data = data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
    return fonte;
}

qint64 TFontesPesquisa::Referencial() const
{
    // A closed list and a list without a current row both give 0. Callers take 0 as "no source",
    // so no stored source may carry that number.
    if (!Lista->Ativo() || Lista->Linha() < 0)
        return 0;
    return Lista->Valor(QStringLiteral("REFERENCIAL")).toLongLong();
}

void TFontesPesquisa::ExigirGerir() const
{
    if (!FGerir)
        throw EKoltErro(QStringLiteral("Acesso Negado"));
}

void TFontesPesquisa::Salvar(const TFontePesquisa &fonte, bool novo)
{
    // Comes before the generator is asked, so a refused user does not consume a number.
    ExigirGerir();
    // A new source draws its number here and an edit takes that of the current row. The zero test
    // below stops an edit with no row before a transaction opens.
    const qint64 referencial =
        novo ? getGeneratorValor(QStringLiteral("UVE_FONTE_PESQUISA_G01"), 1) : Referencial();
    if (referencial == 0)
        throw EKoltErro(QStringLiteral("Não há fonte para editar!"));
    {
        TTransacao transacao(AliasPadrao);
        TConsulta grava(AliasPadrao);
        if (novo)
            grava.Preparar(QStringLiteral(
                "INSERT INTO UVE_FONTE_PESQUISA (REFERENCIAL, ASSUNTO, COMPLEMENTO, FONTE, PALAVRA_CHAVE, DATA, "
                "IMAGEM) VALUES (:REFERENCIAL, :ASSUNTO, :COMPLEMENTO, :FONTE, :PALAVRA_CHAVE, :DATA, NULL)"));
        else
            grava.Preparar(QStringLiteral(
                "UPDATE UVE_FONTE_PESQUISA SET ASSUNTO = :ASSUNTO, COMPLEMENTO = :COMPLEMENTO, FONTE = :FONTE, "
                "PALAVRA_CHAVE = :PALAVRA_CHAVE, DATA = :DATA WHERE REFERENCIAL = :REFERENCIAL"));
        // One block binds both statements, as they share the same six parameter names. The insert
        // writes IMAGEM as NULL and the update leaves that column untouched.
        grava.Vincular(QStringLiteral("REFERENCIAL"), referencial);
        grava.Vincular(QStringLiteral("ASSUNTO"), fontes_Texto(fonte.Assunto));
        grava.Vincular(QStringLiteral("COMPLEMENTO"), fontes_Texto(fonte.Complemento));
        grava.Vincular(QStringLiteral("FONTE"), fontes_Texto(fonte.Fonte));
        grava.Vincular(QStringLiteral("PALAVRA_CHAVE"), fontes_Texto(fonte.PalavraChave));
        // An invalid date is bound as a typed null, the counterpart of what Atual returns for an
        // empty column.
        grava.Vincular(QStringLiteral("DATA"), fonte.Data.isValid() ? QVariant(fonte.Data)
                                                                    : QVariant(QMetaType::fromType<QDateTime>()));
        try {
            grava.ExecutarUmaLinha();
        } catch (const EFormaResultado &) {
            throw EKoltErro(QStringLiteral("A fonte não foi encontrada; foi alterada por outro usuário."));
        }
        // Written before Confirmar: if the audit throws, the saved source is not confirmed either.
        // The entry is cut to 255 characters.
        const QString texto = (novo ? QStringLiteral("Incluiu") : QStringLiteral("Editou"))
                              + QStringLiteral(" Fonte de Pesquisa ") + fonte.Assunto.trimmed();
        TAuditoria auditor;
        auditor.AuditarAcesso(fontes_Chave, texto.left(255));
        transacao.Confirmar();
    }
    Abrir(FCondicao);
    // Reopening loses the position, and a changed subject moves the row in the order, so it is
    // searched by number.
    Lista->Localizar(QStringLiteral("REFERENCIAL"), referencial);
}

void TFontesPesquisa::VerificarExclusao() const
{
    ExigirGerir();
    if (Referencial() == 0)
        throw EKoltErro(QStringLiteral("Não há fonte para excluir!"));
}

bool TFontesPesquisa::Excluir()
{
    // Repeated here although the window may have asked already, so that the rule does not depend
    // on the caller.
    VerificarExclusao();
    {
        TTransacao transacao(AliasPadrao);
        TAuditoria auditor;
        // The subject is read from Lista, which still shows the source until Abrir runs below.
        auditor.AuditarAcesso(fontes_Chave,
                              (QStringLiteral("Excluiu Fonte de Pesquisa ") + Atual().Assunto).left(255));
        TConsulta apaga(AliasPadrao);
        apaga.Preparar(QStringLiteral("DELETE FROM UVE_FONTE_PESQUISA WHERE REFERENCIAL = :REFERENCIAL"));
        apaga.Vincular(QStringLiteral("REFERENCIAL"), Referencial());
        apaga.Executar();
        transacao.Confirmar();
    }
    // Taken before the reload. Rows count from 0: with 5 sources, deleting row 1 stands on row 1
    // again, the one that followed; deleting row 4 leaves 4 rows and gives qMin(4, 3) = 3, the new
    // last one. An emptied list is not positioned.
    const int linha = Lista->Linha();
    Abrir(FCondicao);
    if (Lista->Quantidade() > 0)
        Lista->IrPara(qMin(linha, Lista->Quantidade() - 1));
    return true;
}

QList<TDocumentoDigitalizado> TFontesPesquisa::Documentos() const
{
    const qint64 referencial = Referencial();
    if (referencial == 0)
        return {};
    return DocumentosDigitalizados().Listar(fontes_Tabela, referencial);
}

void TFontesPesquisa::AdicionarFontes(const QStringList &arquivos)
{
    ExigirGerir();
    const qint64 referencial = Referencial();
    if (referencial == 0)
        throw EKoltErro(QStringLiteral("Não há fonte para anexar documentos."));
    // One transaction covers the whole loop. A file that cannot be read or stored throws out of it
    // before Confirmar, which is what makes the call all or none.
    TTransacao transacao(AliasPadrao);
    for (const QString &caminho : arquivos) {
        const QByteArray conteudo = LerArquivoDocumento(caminho);
        const QFileInfo info(caminho);
        // The extension keeps its dot and is the part after the last one: "atas.tar.gz" is stored
        // as "atas.tar" with ".gz", and a name without a dot gets an empty extension. The name is
        // cut to 60 characters.
        const QString extensao = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        // The stored bytes are the file's own; they are only ever handed to
        // the desktop's viewer, never run.
        DocumentosDigitalizados().Adicionar(fontes_Modulo, fontes_Tabela, referencial,
                                            info.completeBaseName().left(60), extensao, conteudo);
    }
    transacao.Confirmar();
}

bool TFontesPesquisa::RemoverDocumento(const TDocumentoDigitalizado &documento)
{
    ExigirGerir();
    // Works by the document's Id alone; the current row of Lista plays no part.
    DocumentosDigitalizados().Remover(documento.Id);
    return true;
}

QString TFontesPesquisa::PrepararAbertura(const TDocumentoDigitalizado &documento) const
{
    // The content is fetched by Id only now, when the document is to be opened.
    return GravarDocumentoTemporario(documento, DocumentosDigitalizados().Conteudo(documento.Id));
}

#include "moc_FontesPesquisa.cpp"
