/*
 * Keeps the records behind templated e-mails: data sources, layouts with their parameters and
 * attachments, and the checks on the tags typed in a layout. A source is stored as the text that
 * follows SELECT and WHERE, normalised and validated on saving and joined into a query when its
 * data is opened. Its columns carry a key mark and an e-mail mark, and the key also orders that
 * query. Layouts refer to a source by id, which blocks deleting a source in use. Broken rules
 * reach the caller as ERecusa, and changes that take several statements are grouped in a
 * TTransacao closed by Confirmar.
 */
#include "CadastroEmail.h"

#include "Auditoria.h"
#include "Banco.h"
#include "ConjuntoDados.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"

#include <QFileInfo>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <utility>

// The three titles differ only in their exclamation marks. Sources use this one, a layout's own
// required fields the second, and its address lists and parameters the third.
const QString TituloFonteEmail = QStringLiteral("Atenção!!!");
const QString TituloLayoutEmail = QStringLiteral("Atenção!");
const QString TituloAvisoEmail = QStringLiteral("Atenção");

const QString TValidacaoLayoutEmail::MensagemInconsistente =
    QStringLiteral("Layout inconsistente.\rHá campos ou parâmetros incompletos\r"
                   "(Sem abrir ou fechar corretamente com as tags [[]] ou <<>>)");

namespace {

// A column name cannot be a bound parameter, so the statements below receive it through arg(). It
// comes only from these two literals, never from typed text.
QString cem_ColunaDaMarca(TMarcaCampoEmail marca)
{
    return marca == TMarcaCampoEmail::Chave ? QStringLiteral("CAMPO_CHAVE") : QStringLiteral("CAMPO_EMAIL");
}

int cem_Inteiro(const QString &sql, const TValoresSQL &valores)
{
    return InteiroOuZero(ValorUnicoSQL(AliasPadrao, sql, valores));
}

// A list's value as stored: a hidden list (null) stores no value.
QVariant cem_Lista(const QString &lista)
{
    return lista.isNull() ? QVariant() : QVariant(lista);
}

// The reverse of cem_Lista: a database null comes back as a null QString, so a hidden list is
// still told apart by isNull() after being saved and read again.
QString cem_TextoOuNulo(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

// The tag that begins at inicio (abre) and ends at the next fecha after it;
// empty when there is no closing pair.
QString cem_Tag(const QString &texto, int inicio, const QString &fecha)
{
    // The search starts after the two characters of the opening pair. For "[[NOME]]" at inicio 0,
    // fim is 6 and the tag is 6 + 2 - 0 = 8 characters, both pairs included.
    const int fim = texto.indexOf(fecha, inicio + 2);
    return fim < 0 ? QString() : texto.mid(inicio, fim + fecha.size() - inicio);
}

// Both characters are removed, not replaced by a space, so a name split by a line break joins up
// again: "NO\r\nME" becomes "NOME".
QString cem_SemQuebras(QString texto)
{
    return texto.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

} // namespace

// ---- Data sources

QString TCadastroFonteEmail::Maiusculas(const QString &sql)
{
    QString resultado;
    resultado.reserve(sql.size());
    // Holds the quote that opened the current literal and is null outside one. Text between quotes
    // must keep its case, since changing it would change what the query compares with.
    QChar aspa;
    for (const QChar c : sql) {
        if (aspa.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                aspa = c;
            resultado += c.toUpper();
        } else {
            // Only the same kind of quote closes the literal, so an apostrophe between double
            // quotes is plain text. A doubled apostrophe closes and reopens at once, which leaves
            // the text on both sides untouched: 'd''agua' stays as typed.
            if (c == aspa)
                aspa = QChar();
            resultado += c;
        }
    }
    return resultado;
}

// The keyword is refused because AbrirDados writes "select " and "where " itself; a text that
// brought its own would have it twice.
QString TCadastroFonteEmail::TextoSQL(const QString &texto)
{
    // Six characters hold SELECT exactly. For "where x = 1" they are "where ", and the second
    // trimmed() takes the space off so that the comparison with WHERE matches.
    const QString inicio = texto.trimmed().left(6).trimmed().toUpper();
    if (inicio == QLatin1String("SELECT") || inicio == QLatin1String("WHERE"))
        throw ERecusa(TituloFonteEmail, QStringLiteral("Não é permitido inserir a instrução: ") + inicio);
    return Maiusculas(texto);
}

// Changes fonte as well as the database: Select and Where come back normalised, and on insertion
// Id receives the new number. selectAnterior is the Select text before the edit and matters only
// when updating.
void TCadastroFonteEmail::Salvar(TFonteEmail &fonte, TOperacao operacao, const QString &selectAnterior)
{
    if (fonte.Nome.trimmed().isEmpty())
        throw ERecusa(TituloFonteEmail, QStringLiteral("Campo Nome da Fonte de Dados vazio"));
    if (fonte.Select.trimmed().isEmpty())
        throw ERecusa(TituloFonteEmail, QStringLiteral("Campo Select vazio"));
    if (fonte.Modulo.trimmed().isEmpty())
        throw ERecusa(TituloFonteEmail, QStringLiteral("Campo Módulo vazio"));
    fonte.Select = TextoSQL(fonte.Select);
    // A blank condition becomes a null string, which cem_Lista then stores as a database null.
    fonte.Where = fonte.Where.trimmed().isEmpty() ? QString() : TextoSQL(fonte.Where);
    // The sentence is checked before the transaction opens, so a refused one writes nothing. The
    // same check runs again after the commit with its last argument true, when a new source
    // already has its id.
    if (!TFontesEmail::ValidaSQL(fonte.Id, fonte.Select, fonte.Where, false))
        throw ERecusa(TituloFonteEmail, QStringLiteral("Erro com a sentença SQL"));

    const TValoresSQL valores = {{QStringLiteral("NOME"), fonte.Nome.trimmed()},
                                 {QStringLiteral("MODULO"), fonte.Modulo.trimmed()},
                                 {QStringLiteral("SEL"), fonte.Select},
                                 {QStringLiteral("WHE"), cem_Lista(fonte.Where)}};
    {
        // The number, the row, the audit entry and the clearing of marks belong to one unit;
        // leaving by an exception skips Confirmar.
        TTransacao transacao(AliasPadrao);
        TValoresSQL comId = valores;
        if (operacao == opInserir) {
            fonte.Id = ProximoNumeroTravado(AliasPadrao, QStringLiteral("ROJ_ARQUIVO_EMAIL_SQL"),
                                            QStringLiteral("ID_ARQUIVO"), false, QString());
            comId.append({QStringLiteral("ID"), fonte.Id});
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into ROJ_ARQUIVO_EMAIL_SQL (ID_ARQUIVO, NOME_ARQUIVO, MODULO, "
                                       "SQL_SELECT, SQL_WHERE) values (:ID, :NOME, :MODULO, :SEL, :WHE)"),
                        comId);
            TAuditoria().Auditar(QStringLiteral("Inseriu a Fonte de Dados ") + QString::number(fonte.Id));
        } else {
            comId.append({QStringLiteral("ID"), fonte.Id});
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update ROJ_ARQUIVO_EMAIL_SQL set NOME_ARQUIVO = :NOME, MODULO = :MODULO, "
                                       "SQL_SELECT = :SEL, SQL_WHERE = :WHE where ID_ARQUIVO = :ID"),
                        comId);
            // A different column list may no longer contain the marked columns, so both marks are
            // cleared. The comparison is exact and uses the normalised text, so selectAnterior
            // should be the text as stored: "nome" against "NOME" counts as a change.
            if (fonte.Select != selectAnterior)
                ExecutarSQL(AliasPadrao,
                            QStringLiteral("update ROJ_ARQUIVO_EMAIL_CAMPO set CAMPO_CHAVE = 0, CAMPO_EMAIL = 0 "
                                           "where ID_ARQUIVO = :ID"),
                            {{QStringLiteral("ID"), fonte.Id}});
        }
        transacao.Confirmar();
    }
    TFontesEmail::ValidaSQL(fonte.Id, fonte.Select, fonte.Where, true);
}

// When there is no such row the default TFonteEmail is returned instead of an error. AbrirDados
// recognises that case by an Id of 0, so Id is set only after a row was found.
TFonteEmail TCadastroFonteEmail::Ler(int idArquivo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select NOME_ARQUIVO, MODULO, SQL_SELECT, SQL_WHERE from ROJ_ARQUIVO_EMAIL_SQL "
                                     "where ID_ARQUIVO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idArquivo);
    consulta.Executar();
    TFonteEmail fonte;
    if (!consulta.Proximo())
        return fonte;
    fonte.Id = idArquivo;
    fonte.Nome = consulta.Valor(0).toString().trimmed();
    fonte.Modulo = consulta.Valor(1).toString().trimmed();
    fonte.Select = consulta.Valor(2).toString();
    fonte.Where = consulta.Valor(3).toString();
    return fonte;
}

// Layouts are counted first and a single one is enough to refuse. The column rows then go before
// the source row they belong to.
void TCadastroFonteEmail::Excluir(int idArquivo)
{
    const TValoresSQL id = {{QStringLiteral("ID"), idArquivo}};
    TTransacao transacao(AliasPadrao);
    if (cem_Inteiro(QStringLiteral("select count(*) from ROJ_EMAIL_LAYOUT where ID_ARQUIVO = :ID"), id) > 0)
        throw ERecusa(TituloFonteEmail,
                      QStringLiteral("Não é possível excluir essa fonte de dados,\rpois há layout(s) de e-mail "
                                     "vinculados à ela.\rExclua ou desvincule o(s) layout(s) para continuar."));
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = :ID"), id);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_ARQUIVO_EMAIL_SQL where ID_ARQUIVO = :ID"), id);
    TAuditoria().Auditar(QStringLiteral("Deletou a Fonte de Dados ") + QString::number(idArquivo));
    transacao.Confirmar();
}

bool TCadastroFonteEmail::MarcaDeixaOutra(int idArquivo, int idCampo, TMarcaCampoEmail marca)
{
    // The click marks the column when it is unmarked and not alone; another
    // column holding the mark then stays marked too.
    const QString coluna = cem_ColunaDaMarca(marca);
    // Both queries share these values. The first asks whether another column holds the mark, the
    // second whether this one is still without it; max() with coalesce also gives 0 for a null
    // mark or a column that does not exist.
    const TValoresSQL campo = {{QStringLiteral("ARQUIVO"), idArquivo}, {QStringLiteral("CAMPO"), idCampo}};
    return cem_Inteiro(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = :ARQUIVO "
                                      "and ID_CAMPO <> :CAMPO and %1 = 1")
                           .arg(coluna),
                       campo)
               > 0
           && cem_Inteiro(QStringLiteral("select coalesce(max(%1), 0) from ROJ_ARQUIVO_EMAIL_CAMPO "
                                         "where ID_ARQUIVO = :ARQUIVO and ID_CAMPO = :CAMPO")
                              .arg(coluna),
                          campo)
                  == 0;
}

QString TCadastroFonteEmail::OutraMarcaPergunta(TMarcaCampoEmail marca)
{
    const QString outro = marca == TMarcaCampoEmail::Chave ? QStringLiteral("chave") : QStringLiteral("campo de e-mail");
    return QStringLiteral("Existe outro campo marcado como ") + outro
           + QStringLiteral(".\r\nPara continuar esse campo será desmarcado!\r\nDeseja continuar?");
}

// Inverts one mark of one column and returns a warning for the user, empty when there is none.
// desmarcarOutras decides which column keeps the mark when two would hold it, and has no effect in
// the other cases.
QString TCadastroFonteEmail::AlternarMarca(int idArquivo, int idCampo, TMarcaCampoEmail marca, bool desmarcarOutras)
{
    const QString coluna = cem_ColunaDaMarca(marca);
    const TValoresSQL arquivo = {{QStringLiteral("ARQUIVO"), idArquivo}};
    const TValoresSQL campo = {{QStringLiteral("ARQUIVO"), idArquivo}, {QStringLiteral("CAMPO"), idCampo}};
    const QString marcar =
        QStringLiteral("update ROJ_ARQUIVO_EMAIL_CAMPO set %1 = :VALOR where ID_ARQUIVO = :ARQUIVO and ID_CAMPO = :CAMPO")
            .arg(coluna);
    TTransacao transacao(AliasPadrao);
    // The only column of a source is always set to 1, so clicking it again cannot take the mark
    // away.
    if (cem_Inteiro(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = :ARQUIVO"),
                    arquivo) == 1) {
        ExecutarSQL(AliasPadrao, marcar, campo + TValoresSQL{{QStringLiteral("VALOR"), 1}});
        transacao.Confirmar();
        return QString();
    }
    const int atual = cem_Inteiro(
        QStringLiteral("select %1 from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = :ARQUIVO and ID_CAMPO = :CAMPO")
            .arg(coluna),
        campo);
    const bool marcou = atual == 0;
    ExecutarSQL(AliasPadrao, marcar, campo + TValoresSQL{{QStringLiteral("VALOR"), marcou ? 1 : 0}});

    const QString tipo = marca == TMarcaCampoEmail::Chave ? QStringLiteral("chave") : QStringLiteral("de e-mail");
    QString aviso;
    // This is tested after the update, so an empty answer means the click removed the last mark.
    // ValidaChave runs inside the same transaction, and the change is still committed along with
    // the warning.
    if (TFontesEmail::CampoMarcado(idArquivo, marca).isEmpty()) {
        aviso = QStringLiteral("Deve haver apenas um campo ") + tipo + QStringLiteral(" por arquivo.");
        TFontesEmail::ValidaChave(idArquivo, marca);
    } else if (marcou
               && cem_Inteiro(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = :ARQUIVO "
                                             "and %1 = 1 and ID_CAMPO <> :CAMPO")
                                  .arg(coluna),
                              campo)
                      > 0) {
        // The operator picks the loser. With column 3 marked and column 5 just clicked, "<>"
        // clears column 3 and leaves 5, while "=" clears 5 again and everything is as before the
        // click.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update ROJ_ARQUIVO_EMAIL_CAMPO set %1 = 0 where ID_ARQUIVO = :ARQUIVO and ID_CAMPO %2 :CAMPO")
                        .arg(coluna, desmarcarOutras ? QStringLiteral("<>") : QStringLiteral("=")),
                    campo);
    }
    transacao.Confirmar();
    return aviso;
}

// Leaves dados open on the rows of the source, or closed when the query is refused. Whatever it
// showed before is discarded.
void TCadastroFonteEmail::AbrirDados(TConjuntoDados &dados, int idArquivo)
{
    const TFonteEmail fonte = Ler(idArquivo);
    if (fonte.Id == 0)
        throw ERecusa(TituloFonteEmail, QStringLiteral("Erro com a sentença SQL"));
    // The columns' titles and the key, in one read.
    QList<std::pair<QString, QString>> titulos;
    // The first marked column in ID_CAMPO order wins; later ones are ignored because chave is
    // already filled. If none is marked it stays empty and the query gets no order by.
    QString chave;
    {
        TConsulta campos(AliasPadrao);
        campos.Preparar(QStringLiteral("select SQL_CAMPO, DESC_CAMPO, CAMPO_CHAVE from ROJ_ARQUIVO_EMAIL_CAMPO "
                                       "where ID_ARQUIVO = :A order by ID_CAMPO"));
        campos.Vincular(QStringLiteral("A"), fonte.Id);
        campos.Executar();
        while (campos.Proximo()) {
            const QString nome = campos.Valor(0).toString().trimmed();
            if (chave.isEmpty() && InteiroOuZero(campos.Valor(2)) == 1)
                chave = nome;
            titulos.append({nome, campos.Valor(1).toString().trimmed()});
        }
    }
    // The stored pieces carry no keywords, so they are added here. A line break before each clause
    // keeps it apart from the end of the typed text, even when that ends in a line comment.
    QString sql = QStringLiteral("select ") + fonte.Select;
    if (!fonte.Where.trimmed().isEmpty())
        sql += QStringLiteral("\nwhere ") + fonte.Where;
    if (!chave.isEmpty())
        sql += QStringLiteral("\norder by ") + chave;
    // The fields of the previous source must go before the new text is set, because another source
    // has other columns.
    dados.Fechar();
    dados.RemoverCampos();
    // The page reads the text as it stands: it passes the read-only check
    // of one query first, and the server's own refusal reads as the same
    // message.
    try {
        // The check comes before the text reaches the dataset, so a sentence it refuses is never
        // opened. Its exception and one raised by Abrir end in the same catch.
        TExecutorSQL::ConferirConsulta(sql, TDialeto::DaConexao(AliasPadrao));
        dados.DefinirConexao(AliasPadrao);
        dados.DefinirSQL(sql);
        dados.DefinirCamposChave(chave);
        dados.Abrir();
    } catch (const EKoltErro &) {
        dados.Fechar();
        throw ERecusa(TituloFonteEmail, QStringLiteral("Erro com a sentença SQL"));
    }
    // Titles are applied once the dataset is open, when its fields can be looked up by name. A
    // column without a description, or one the query does not return, is passed over.
    for (const auto &[nome, descricao] : titulos)
        if (!descricao.isEmpty() && dados.IndiceCampo(nome) >= 0)
            dados.DefinirRotulo(nome, descricao);
}

// The description is cut to 40 characters without warning; AbrirDados later uses it as the column
// title.
void TCadastroFonteEmail::DefinirDescricao(int idCampo, const QString &descricao)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_ARQUIVO_EMAIL_CAMPO set DESC_CAMPO = :D where ID_CAMPO = :C"),
                {{QStringLiteral("D"), descricao.left(40)}, {QStringLiteral("C"), idCampo}});
}

// ---- Layouts

bool TCadastroLayoutEmail::ListaEmailsValida(const QString &lista)
{
    // A blank list is valid because these recipients are optional. Otherwise one bad piece rejects
    // the whole list, and pieces reach ValidarEmail untrimmed: "a; b" is tested as "a" and " b".
    if (lista.trimmed().isEmpty())
        return true;
    const QStringList pedacos = lista.split(QLatin1Char(';'));
    for (const QString &pedaco : pedacos)
        if (!ValidarEmail(pedaco))
            return false;
    return true;
}

// Writes the layout's header only. The body in RELATORIO is left alone here and goes through Corpo
// and GravarCorpo.
void TCadastroLayoutEmail::Salvar(TLayoutEmail &layout, TOperacao operacao)
{
    if (layout.Nome.trimmed().isEmpty())
        throw ERecusa(TituloLayoutEmail, QStringLiteral("Nome do E-Mail não preenchido!!"));
    if (layout.Assunto.trimmed().isEmpty())
        throw ERecusa(TituloLayoutEmail, QStringLiteral("Assunto não preenchido!!"));
    if (layout.IdArquivo <= 0)
        throw ERecusa(TituloLayoutEmail, QStringLiteral("Selecione a Fonte de Dados do E-Mail!"));
    // Each list is paired with the section name its message shows. The names are UTF-8 literals
    // with accents, hence fromUtf8. A null list is a hidden one and is not validated.
    const std::pair<const QString *, const char *> listas[] = {
        {&layout.ReplyTo, "Responder Para"}, {&layout.ComCopia, "Com Cópia"}, {&layout.ComCopiaOculta, "Com Cópia Oculta"}};
    for (const auto &[lista, secao] : listas)
        if (!lista->isNull() && !ListaEmailsValida(*lista))
            throw ERecusa(TituloAvisoEmail,
                          QStringLiteral("E-mail(s) na seção %1 inválido!").arg(QString::fromUtf8(secao)));

    TTransacao transacao(AliasPadrao);
    // The number must be taken before valores is built, since the ID bound there is the one both
    // statements use. An update keeps the Id that came in.
    if (operacao == opInserir)
        layout.Id = ProximoNumeroTravado(AliasPadrao, QStringLiteral("ROJ_EMAIL_LAYOUT"), QStringLiteral("ID_EMAIL"),
                                         false, QString());
    const TValoresSQL valores = {{QStringLiteral("ID"), layout.Id},
                                 {QStringLiteral("NOME"), layout.Nome.trimmed()},
                                 {QStringLiteral("ARQUIVO"), layout.IdArquivo},
                                 {QStringLiteral("ASSUNTO"), layout.Assunto.trimmed()},
                                 {QStringLiteral("RT"), cem_Lista(layout.ReplyTo)},
                                 {QStringLiteral("CC"), cem_Lista(layout.ComCopia)},
                                 {QStringLiteral("CCO"), cem_Lista(layout.ComCopiaOculta)}};
    if (operacao == opInserir)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ROJ_EMAIL_LAYOUT (ID_EMAIL, NOME_EMAIL, ID_ARQUIVO, ASSUNTO, REPLY_TO, "
                                   "COM_COPIA, COM_COPIA_OCULTA) values (:ID, :NOME, :ARQUIVO, :ASSUNTO, :RT, :CC, :CCO)"),
                    valores);
    else
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update ROJ_EMAIL_LAYOUT set NOME_EMAIL = :NOME, ID_ARQUIVO = :ARQUIVO, "
                                   "ASSUNTO = :ASSUNTO, REPLY_TO = :RT, COM_COPIA = :CC, COM_COPIA_OCULTA = :CCO "
                                   "where ID_EMAIL = :ID"),
                    valores);
    transacao.Confirmar();
}

// A missing row gives a default TLayoutEmail. The three address lists are read through
// cem_TextoOuNulo, so a null one stays hidden and passes Salvar unchecked.
TLayoutEmail TCadastroLayoutEmail::Ler(int idEmail)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select NOME_EMAIL, ASSUNTO, ID_ARQUIVO, REPLY_TO, COM_COPIA, COM_COPIA_OCULTA "
                                     "from ROJ_EMAIL_LAYOUT where ID_EMAIL = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idEmail);
    consulta.Executar();
    TLayoutEmail layout;
    if (!consulta.Proximo())
        return layout;
    layout.Id = idEmail;
    layout.Nome = consulta.Valor(0).toString().trimmed();
    layout.Assunto = consulta.Valor(1).toString().trimmed();
    layout.IdArquivo = InteiroOuZero(consulta.Valor(2));
    layout.ReplyTo = cem_TextoOuNulo(consulta.Valor(3));
    layout.ComCopia = cem_TextoOuNulo(consulta.Valor(4));
    layout.ComCopiaOculta = cem_TextoOuNulo(consulta.Valor(5));
    return layout;
}

// Attachments and parameters go first because they refer to the layout; the one transaction keeps
// a failure from leaving a layout stripped of them.
void TCadastroLayoutEmail::Excluir(int idEmail)
{
    const TValoresSQL id = {{QStringLiteral("ID"), idEmail}};
    TTransacao transacao(AliasPadrao);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_EMAIL_ANEXO where ID_EMAIL = :ID"), id);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_EMAIL_PARAMETRO where ID_EMAIL = :ID"), id);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_EMAIL_LAYOUT where ID_EMAIL = :ID"), id);
    transacao.Confirmar();
}

QByteArray TCadastroLayoutEmail::Corpo(int idEmail)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select RELATORIO from ROJ_EMAIL_LAYOUT where ID_EMAIL = :ID"),
                         {{QStringLiteral("ID"), idEmail}})
        .toByteArray();
}

void TCadastroLayoutEmail::GravarCorpo(int idEmail, const QByteArray &rtf)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_EMAIL_LAYOUT set RELATORIO = :R where ID_EMAIL = :ID"),
                {{QStringLiteral("R"), rtf}, {QStringLiteral("ID"), idEmail}});
}

// Editing a parameter replaces its row: the old one is deleted and another inserted under a new
// number. The caller must go on with the returned id, as parametro.Id no longer exists after an
// edit.
int TCadastroLayoutEmail::SalvarParametro(int idEmail, const TParametroEmail &parametro)
{
    if (parametro.Nome.trimmed().isEmpty())
        throw ERecusa(TituloAvisoEmail, QStringLiteral("Campo Nome não preenchido!"));
    if (parametro.Descricao.trimmed().isEmpty())
        throw ERecusa(TituloAvisoEmail, QStringLiteral("Campo Descrição não preenchido!"));
    if (parametro.Valor.trimmed().isEmpty())
        throw ERecusa(TituloAvisoEmail, QStringLiteral("Campo Valor não preenchido!"));
    TTransacao transacao(AliasPadrao);
    // An Id of 0 or less means a new parameter. The deletion shares this transaction, so the old
    // row is not lost if the insertion fails.
    if (parametro.Id > 0)
        ExcluirParametro(parametro.Id);
    const int id = ProximoNumeroTravado(AliasPadrao, QStringLiteral("ROJ_EMAIL_PARAMETRO"),
                                        QStringLiteral("ID_PARAMETRO"), false, QString());
    // Name, description and value are cut to 15, 100 and 200 characters. A tag in the layout must
    // therefore use the shortened name to be found by Validar.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_EMAIL_PARAMETRO (ID_PARAMETRO, ID_EMAIL, NOME_PARAMETRO, DS_PARAMETRO, "
                               "VL_PARAMETRO) values (:ID, :EMAIL, :NOME, :DS, :VL)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("EMAIL"), idEmail},
                 {QStringLiteral("NOME"), parametro.Nome.left(15)},
                 {QStringLiteral("DS"), parametro.Descricao.left(100)},
                 {QStringLiteral("VL"), parametro.Valor.left(200)}});
    transacao.Confirmar();
    return id;
}

void TCadastroLayoutEmail::ExcluirParametro(int idParametro)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_EMAIL_PARAMETRO where ID_PARAMETRO = :ID"),
                {{QStringLiteral("ID"), idParametro}});
}

// Splits a path into the name and extension stored in separate columns. For names
// NomeArquivoSeguro leaves as they are, "nota.pdf" gives "nota" and "pdf", and "a.tar.gz" gives
// "a.tar" and "gz".
TCadastroLayoutEmail::TNomeAnexo TCadastroLayoutEmail::NomeAnexo(const QString &arquivo)
{
    const QString nome = NomeArquivoSeguro(QFileInfo(arquivo).fileName());
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 does not start an extension, so ".abc" stays whole.
    const QString extensao = ponto > 0 ? nome.mid(ponto + 1) : QString();
    // An extension over three characters stays in the name: "foto.jpeg" is kept as "foto.jpeg"
    // with no extension, so no part of it is lost.
    if (extensao.isEmpty() || extensao.size() > 3)
        return {nome, QString()};
    return {nome.left(ponto), extensao};
}

int TCadastroLayoutEmail::AdicionarAnexo(int idEmail, const QString &caminho)
{
    // The file is read, under the size limit, before the transaction opens; a read that fails
    // leaves the database untouched and no transaction waits on the disk.
    const QByteArray dados = LerArquivoExterno(caminho, TamanhoMaximoAnexo, QStringLiteral("anexos de e-mail"));
    const TNomeAnexo nome = NomeAnexo(caminho);
    TTransacao transacao(AliasPadrao);
    const int id = ProximoNumeroTravado(AliasPadrao, QStringLiteral("ROJ_EMAIL_ANEXO"), QStringLiteral("ID_ANEXO"),
                                        false, QString());
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_EMAIL_ANEXO (ID_ANEXO, ID_EMAIL, DS_ANEXO, EXT_ANEXO, ANEXO) "
                               "values (:ID, :EMAIL, :DS, :EXT, :ANEXO)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("EMAIL"), idEmail},
                 {QStringLiteral("DS"), nome.Nome.left(200)},
                 {QStringLiteral("EXT"), nome.Extensao},
                 {QStringLiteral("ANEXO"), dados}});
    transacao.Confirmar();
    return id;
}

void TCadastroLayoutEmail::ExcluirAnexo(int idAnexo)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_EMAIL_ANEXO where ID_ANEXO = :ID"),
                {{QStringLiteral("ID"), idAnexo}});
}

// ---- The editor's checks

int TValidacaoLayoutEmail::Contar(const QString &texto, const QString &marca)
{
    int quantidade = 0;
    // The search moves on by the length of marca, so occurrences do not overlap: "[[[" counts once
    // and "[[[[" twice. marca must not be empty, or the position would not advance.
    for (int i = texto.indexOf(marca); i >= 0; i = texto.indexOf(marca, i + marca.size()))
        ++quantidade;
    return quantidade;
}

// Compares totals only, not order or nesting, and does not mix the two kinds: "[[A>>" fails on
// both. Validar looks at the tags one by one.
bool TValidacaoLayoutEmail::Balanceado(const QString &rtf)
{
    return Contar(rtf, QStringLiteral("[[")) == Contar(rtf, QStringLiteral("]]"))
        && Contar(rtf, QStringLiteral("<<")) == Contar(rtf, QStringLiteral(">>"));
}

QStringList TValidacaoLayoutEmail::Validar(const QString &texto, const QStringList &campos,
                                           const QStringList &parametros)
{
    // Both checks add to this list, so an empty result means neither found anything. A tag that is
    // both broken and unknown is reported twice.
    QStringList erros;
    // Broken tags: a tag whose pairs stand on different lines. Each tag
    // found is taken out of the working copy before the next is sought.
    QString copia = texto;
    const struct
    {
        QString Abre, Fecha, Tipo;
    } tipos[] = {{QStringLiteral("[["), QStringLiteral("]]"), QStringLiteral("Campo ")},
                 {QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral("Parâmetro ")}};
    // Each pass removes at most one tag of each kind and another pass follows while something was
    // removed. The copy gets shorter every time, which is what ends the loop.
    for (bool achou = true; achou;) {
        achou = false;
        for (const auto &tipo : tipos) {
            const int inicio = copia.indexOf(tipo.Abre);
            const QString tag = inicio < 0 ? QString() : cem_Tag(copia, inicio, tipo.Fecha);
            // An opening pair without a closing one is skipped here; Balanceado is the check that
            // counts those.
            if (tag.isEmpty())
                continue;
            achou = true;
            // With a break inside "[[NOME]]" the message reads "Campo [[NOME]] inválido.", the
            // break taken out so that the error fits on one line.
            if (tag.contains(QLatin1Char('\n')) || tag.contains(QLatin1Char('\r')))
                erros.append(tipo.Tipo + cem_SemQuebras(tag) + QStringLiteral(" inválido."));
            copia.remove(inicio, tag.size());
        }
    }
    // Names the source or the layout does not know.
    const auto desconhecidos = [&](const QString &abre, const QString &fecha, const QStringList &nomes,
                                   const QString &tipo) {
        // This search reads texto, because copia has already lost its tags. An unknown name used
        // twice gives two messages.
        for (int inicio = texto.indexOf(abre); inicio >= 0; inicio = texto.indexOf(abre, inicio + abre.size())) {
            const QString tag = cem_Tag(texto, inicio, fecha);
            // With no closing pair after this point, no later opening can have one either, so the
            // search ends.
            if (tag.isEmpty())
                break;
            QString nome = cem_SemQuebras(tag).trimmed();
            nome.remove(abre).remove(fecha);
            // Case is ignored and the known names are trimmed. Line breaks were removed from the
            // tag beforehand, so a broken tag with a known name is not also called missing.
            const bool existe = std::any_of(nomes.cbegin(), nomes.cend(), [&nome](const QString &n) {
                return n.trimmed().compare(nome, Qt::CaseInsensitive) == 0;
            });
            if (!existe)
                erros.append(tipo + abre + nome + fecha + QStringLiteral(" não existe."));
        }
    };
    desconhecidos(QStringLiteral("[["), QStringLiteral("]]"), campos, QStringLiteral("Campo "));
    desconhecidos(QStringLiteral("<<"), QStringLiteral(">>"), parametros, QStringLiteral("Parâmetro "));
    return erros;
}
