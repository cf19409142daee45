/*
 * Merges a stored e-mail layout with the rows of its data source and hands one message per row to
 * a single SMTP client. Preparar offers the layouts and servers from which the constructor's
 * arguments are chosen. EnviarIndividual and EnviarLista both end in Enviar, which opens the
 * password, loads the layout, reads the rows, tries the merge on the first one and only then
 * starts sending. The rows are held in memory before the first message goes, so their reading is
 * over when the SMTP traffic begins. FEnviadas and FRecusados are reset by each Enviar and
 * describe the last run.
 */
#include "EnvioEmail.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoLocalTribunal.h"
#include "ControleProgresso.h"
#include "Criptografia.h"
#include "DocumentoRico.h"
#include "ExecutorSQL.h"
#include "ExportaRico.h"
#include "FontesEmail.h"
#include "Info.h"
#include "LeitorRTF.h"
#include "Win1252.h"

#include <QBuffer>
#include <QHash>
#include <QImage>

#include <algorithm>

const QString TEnvioEmail::TituloEnvio = QStringLiteral("Envio de E-mail");
const QString TEnvioEmail::TituloEnderecoInvalido = QStringLiteral("Enviar E-Mail");
const QString TEnvioEmail::MensagemEnderecoInvalido = QStringLiteral("E-mail inválido para envio!");
const QString TEnvioEmail::MensagemErroLayout = QStringLiteral(
    "Erro na geração do layout de e-mail.\rHá campo(s) ou parâmetro(s) inválido(s) nesse layout de e-mail.\r"
    "Para correção do layout:\r - Verificar quebra no texto do(s) campo(s) ou parâmetro(s);\r"
    " - Verificar nome correto do(s) campo(s) ou parâmetro(s);\r - Renomear campo(s) ou parâmetro(s);\r"
    " - Editar tamanho de fonte do(s) campo(s) ou parâmetro(s).\r");
// Ends in \r because Enviar appends the error's own text to it, and then one more line with the
// address of the row under way.
const QString TEnvioEmail::MensagemErroEnvio = QStringLiteral("Erro no envio de e-mail:\r");

namespace {

// Keys bound per statement of a many-record sending.
constexpr int env_ChavesPorSentenca = 500;

// Trimmed and in upper case, so the test against "UVEZ" ignores padding and case; Preparar binds
// this same form to :MODULO.
QString env_Modulo()
{
    return Info.Modulo.trimmed().toUpper();
}

// The finishing of a progress bar, however the sending ends.
class env_Progresso
{
public:
    // The progress control is borrowed and must outlive this object. It may be null, and then the
    // three methods do nothing.
    env_Progresso(IControleProgresso *progresso, int linhas)
        : FProgresso(progresso)
    {
        if (FProgresso)
            FProgresso->InitProgress(linhas, QStringLiteral("Enviando e-mails..."), true);
    }
    // Enviar keeps this object inside its try block, so an error in the loop closes the bar during
    // unwinding, before the handler composes the message.
    ~env_Progresso()
    {
        if (FProgresso)
            FProgresso->EndProgress();
    }
    void Avancar(const QString &endereco)
    {
        if (FProgresso)
            FProgresso->UpdateProgress(endereco);
    }

private:
    IControleProgresso *FProgresso;
};

// The addresses of one of the layout's lists, each checked; refused whole
// when one is not an address.
QStringList env_ListaDoLayout(const QString &texto, const QString &nomeLista)
{
    const QStringList enderecos = EnderecosEmail(texto);
    // A list without addresses passes, since the loop has nothing to refuse; copies and reply
    // addresses are therefore optional.
    for (const QString &endereco : enderecos)
        if (!EnderecoEmailValido(endereco))
            throw ERecusa(TEnvioEmail::TituloEnvio,
                          QStringLiteral("O endereço \"%1\" da lista \"%2\" do layout de e-mail não é um e-mail válido.")
                              .arg(endereco, nomeLista));
    return enderecos;
}

QByteArray env_Bitmap(const QImage &imagem)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the picture when save returns; it
    // has to be opened for writing first.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "BMP");
    return bytes;
}

} // namespace

// What a sending needs from the layout, loaded once by LerLayout and only read afterwards, row
// after row. CampoChave and CampoEmail do not come from the layout's record but from the marks on
// the fields of its source.
struct TEnvioEmail::TLayout
{
    int IdArquivo = 0;
    QString Assunto;
    // The body before merging, with its tags still in place; it is merged afresh for each message.
    QString Relatorio;
    QStringList ResponderPara;
    QStringList Copia;
    QStringList CopiaOculta;
    // Starts after the word "select", which LerLinhas puts in front.
    QString SqlSelect;
    // Stored trimmed, so that a condition made of blanks counts as none and adds no "where".
    QString SqlWhere;
    QString CampoChave;
    QString CampoEmail;
    QList<TAnexoEmail> Anexos;
};

TSegurancaSmtp TServidorEmail::Seguranca() const
{
    // Criptografia decides first: any value but 1 gives Nenhuma, whatever UsarTls holds. With
    // Criptografia 1, UsarTls 1 gives TlsExplicito and any other value TlsImplicito. So the pair 1
    // and 0 means implicit TLS, while 0 and 1 means none.
    if (Criptografia != 1)
        return TSegurancaSmtp::Nenhuma;
    return UsarTls == 1 ? TSegurancaSmtp::TlsExplicito : TSegurancaSmtp::TlsImplicito;
}

TPreparoEnvioEmail TEnvioEmail::Preparar(int idEmail, int idServidor)
{
    TPreparoEnvioEmail preparo;
    {
        const bool todos = env_Modulo() == QLatin1String("UVEZ");
        TConsulta consulta(AliasPadrao);
        // The left join keeps a layout whose source is gone when every module is listed. With the
        // filter such a layout drops out, because its MODULO is null and equals nothing.
        consulta.Preparar(QStringLiteral("select l.ID_EMAIL, l.NOME_EMAIL from ROJ_EMAIL_LAYOUT l "
                                         "left join ROJ_ARQUIVO_EMAIL_SQL a on (l.ID_ARQUIVO = a.ID_ARQUIVO) %1 "
                                         "order by l.ID_EMAIL")
                              .arg(todos ? QString() : QStringLiteral("where a.MODULO = :MODULO")));
        // The parameter is in the statement only when the filter is, so the binding follows the
        // same test.
        if (!todos)
            consulta.Vincular(QStringLiteral("MODULO"), env_Modulo());
        consulta.Executar();
        while (consulta.Proximo())
            preparo.Layouts.append({InteiroOuZero(consulta.Valor(0)), consulta.Valor(1).toString().trimmed()});
    }
    if (preparo.Layouts.isEmpty())
        throw ERecusa(TituloEnvio, QStringLiteral("Não há layout de e-mail cadastrado!"));
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select ID_SERVIDOR, END_SMTP, PORTA, LOGIN, SENHA, CRIPTOGRAFIA, USAR_TLS "
                                         "from ROJ_SERVIDOR_EMAIL where ATIVO = 1 and TIPO_SERVIDOR = 1 "
                                         "order by ID_SERVIDOR"));
        consulta.Executar();
        while (consulta.Proximo()) {
            TServidorEmail servidor;
            servidor.Id = InteiroOuZero(consulta.Valor(0));
            servidor.EndSmtp = consulta.Valor(1).toString().trimmed();
            servidor.Porta = InteiroOuZero(consulta.Valor(2));
            servidor.Login = consulta.Valor(3).toString().trimmed();
            // Taken exactly as stored, without the trimming the other texts get, because
            // ConfiguracaoSmtp has to decrypt this very text later.
            servidor.Senha = consulta.Valor(4).toString();
            servidor.Criptografia = InteiroOuZero(consulta.Valor(5));
            servidor.UsarTls = InteiroOuZero(consulta.Valor(6));
            preparo.Servidores.append(servidor);
        }
    }
    if (preparo.Servidores.isEmpty())
        throw ERecusa(TituloEnvio, QStringLiteral("Não há servidor de e-mail cadastrado!"));

    // An id of 0 skips the search, and an id that is not in the list leaves the index at -1.
    for (int i = 0; i < preparo.Layouts.size() && idEmail != 0; ++i)
        if (preparo.Layouts.at(i).IdEmail == idEmail)
            preparo.Layout = i;
    for (int i = 0; i < preparo.Servidores.size() && idServidor != 0; ++i)
        if (preparo.Servidores.at(i).Id == idServidor)
            preparo.Servidor = i;
    // A sole entry is taken even if another id was asked for. With the single layout 7 and idEmail
    // 9, the search leaves -1 and this sets 0; with layouts 7 and 8 it stays -1 and the clerk has
    // to choose. The flags below are set after this step for that reason.
    if (preparo.Layout < 0 && preparo.Layouts.size() == 1)
        preparo.Layout = 0;
    if (preparo.Servidor < 0 && preparo.Servidores.size() == 1)
        preparo.Servidor = 0;
    preparo.MostrarLayout = preparo.Layout < 0;
    preparo.MostrarServidor = preparo.Servidor < 0;
    return preparo;
}

TEnvioEmail::TEnvioEmail(int idEmail, TServidorEmail servidor, TArrayAnexoExterno anexos)
    : FIdEmail(idEmail)
    , FServidor(std::move(servidor))
    , FAnexos(std::move(anexos))
{
}

bool TEnvioEmail::EnviarIndividual(qint64 chave)
{
    return Enviar(chave, TChavesEnvioEmail::Todos());
}

bool TEnvioEmail::EnviarLista(const TChavesEnvioEmail &chaves)
{
    return Enviar(std::nullopt, chaves);
}

TDocumentoRico TEnvioEmail::DocumentoMesclado(const QString &rtf, const TRegistroEmail &registro,
                                              const TParametrosEmail &parametros)
{
    // The tags are replaced in the source text and the result is parsed afterwards, so the marker
    // check and the HTML both work on what the merge really produced.
    const QString mesclado = TMesclagemEmail::ConverterCampos(rtf, registro, parametros, TVarianteMesclagem::Envio);
    return LerTextoOuRTF(mesclado);
}

TConfiguracaoSmtp TEnvioEmail::ConfiguracaoSmtp() const
{
    TConfiguracaoSmtp configuracao;
    configuracao.Servidor = FServidor.EndSmtp;
    configuracao.Porta = FServidor.Porta;
    configuracao.Usuario = FServidor.Login;
    configuracao.Seguranca = FServidor.Seguranca();
    // A folder given through DefinirPastaAutoridades wins even when it is empty, since the
    // optional is tested for presence and not for content. Otherwise the local setting is read
    // again at each sending.
    configuracao.PastaAutoridades =
        FPastaAutoridades ? *FPastaAutoridades : TConfiguracaoLocalTribunal::Ler().PastaAutoridades;
    try {
        // A password that cannot be opened becomes a refusal that names the server's login, so the
        // clerk can find the entry in the register.
        configuracao.Senha = DescriptografarSenha(FServidor.Senha);
    } catch (const ESegredo &erro) {
        throw ERecusa(TituloEnvio, QStringLiteral("A senha do servidor de e-mail \"%1\" (cadastro de servidores de "
                                                  "e-mail, campo Senha) não pôde ser aberta nesta estação.\r%2")
                                       .arg(FServidor.Login, erro.Mensagem()));
    }
    return configuracao;
}

TMensagemEmail TEnvioEmail::Mensagem(const TLayout &layout, const TRegistroEmail &registro,
                                     const TParametrosEmail &parametros, const QStringList &destinatarios) const
{
    TMensagemEmail mensagem;
    // The login doubles as the sender's address, which is why Enviar refuses a server whose login
    // is not a valid address.
    mensagem.Remetente = FServidor.Login;
    mensagem.NomeRemetente = Info.Cliente.ClienteExtenso;
    mensagem.Para = destinatarios;
    mensagem.Copia = layout.Copia;
    mensagem.CopiaOculta = layout.CopiaOculta;
    mensagem.ResponderPara = layout.ResponderPara;
    mensagem.Assunto = layout.Assunto;
    const TDocumentoRico documento = DocumentoMesclado(layout.Relatorio, registro, parametros);
    // The id is taken from the list's size before the picture is appended, so the pictures become
    // id0.bmp, id1.bmp and so on. The HTML gets "cid:id0.bmp" for the first, which must match the
    // id stored with its bytes; changing one without the other breaks the picture in the message.
    // The exporter's own index is not used.
    mensagem.Html = ExportarHTML(documento, [&mensagem](int, const QImage &imagem) {
        const QString id = QStringLiteral("id%1.bmp").arg(mensagem.Imagens.size());
        mensagem.Imagens.append({id, env_Bitmap(imagem)});
        return QStringLiteral("cid:") + id;
    });
    // The layout's attachments come first and the caller's follow; this line replaces the list, so
    // it has to stand before the loop that appends.
    mensagem.Anexos = layout.Anexos;
    for (const TAnexoExterno &anexo : FAnexos)
        mensagem.Anexos.append({anexo.NomeArquivo, anexo.Arquivo});
    return mensagem;
}

TEnvioEmail::TLayout TEnvioEmail::LerLayout() const
{
    TLayout layout;
    {
        TConsulta consulta(AliasPadrao);
        // An inner join here, unlike the one in Preparar: a layout that was deleted and a layout
        // whose source was deleted both give no row, and one refusal covers the two cases.
        consulta.Preparar(QStringLiteral(
            "select l.ID_ARQUIVO, l.ASSUNTO, l.RELATORIO, l.REPLY_TO, l.COM_COPIA, l.COM_COPIA_OCULTA, "
            "a.SQL_SELECT, a.SQL_WHERE from ROJ_EMAIL_LAYOUT l "
            "join ROJ_ARQUIVO_EMAIL_SQL a on (a.ID_ARQUIVO = l.ID_ARQUIVO) where l.ID_EMAIL = :EMAIL"));
        consulta.Vincular(QStringLiteral("EMAIL"), FIdEmail);
        consulta.Executar();
        if (!consulta.Proximo())
            throw ERecusa(TituloEnvio, QStringLiteral("O layout de e-mail %1 ou a sua fonte de dados não existe mais.")
                                           .arg(FIdEmail));
        layout.IdArquivo = InteiroOuZero(consulta.Valor(0));
        layout.Assunto = consulta.Valor(1).toString();
        // The column may arrive as bytes or as text. Bytes are decoded as Windows-1252; text is
        // already decoded and is taken as it is.
        const QVariant relatorio = consulta.Valor(2);
        layout.Relatorio = relatorio.typeId() == QMetaType::QByteArray ? DeWin1252(relatorio.toByteArray())
                                                                       : relatorio.toString();
        // One invalid address in any of these three lists stops the whole sending here, before a
        // row is read.
        layout.ResponderPara = env_ListaDoLayout(consulta.Valor(3).toString(), QStringLiteral("Responder Para"));
        layout.Copia = env_ListaDoLayout(consulta.Valor(4).toString(), QStringLiteral("Com Cópia"));
        layout.CopiaOculta = env_ListaDoLayout(consulta.Valor(5).toString(), QStringLiteral("Com Cópia Oculta"));
        layout.SqlSelect = consulta.Valor(6).toString();
        layout.SqlWhere = consulta.Valor(7).toString().trimmed();
    }
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select DS_ANEXO, EXT_ANEXO, ANEXO from ROJ_EMAIL_ANEXO "
                                         "where ID_EMAIL = :EMAIL order by ID_ANEXO"));
        consulta.Vincular(QStringLiteral("EMAIL"), FIdEmail);
        consulta.Executar();
        while (consulta.Proximo()) {
            const QString nome = consulta.Valor(0).toString().trimmed();
            const QString extensao = consulta.Valor(1).toString().trimmed();
            // The name "edital" with the extension "pdf" becomes "edital.pdf"; with a blank
            // extension the name stands alone, without a final dot.
            layout.Anexos.append({extensao.isEmpty() ? nome : nome + QLatin1Char('.') + extensao,
                                  consulta.Valor(2).toByteArray()});
        }
    }
    // The key field limits the rows in LerLinhas and the e-mail field gives Enviar the address.
    // Both are required even when every row is to be read, where the key is not compared with
    // anything.
    layout.CampoChave = TFontesEmail::CampoMarcado(layout.IdArquivo, TMarcaCampoEmail::Chave);
    layout.CampoEmail = TFontesEmail::CampoMarcado(layout.IdArquivo, TMarcaCampoEmail::Email);
    if (layout.CampoChave.isEmpty() || layout.CampoEmail.isEmpty())
        throw ERecusa(TituloEnvio, QStringLiteral("A fonte de dados do layout de e-mail não tem o campo chave e o "
                                                  "campo de e-mail marcados."));

    return layout;
}

TLinhasEnvioEmail TEnvioEmail::LerLinhas(const TChavesEnvioEmail &chaves) const
{
    // Loads the layout anew, so it refuses for the same reasons as LerLayout. Errors reach the
    // caller as they are, without the text Enviar puts before them.
    return LerLinhas(LerLayout(), std::nullopt, chaves);
}

TLinhasEnvioEmail TEnvioEmail::LerLinhas(const TLayout &layout, const std::optional<qint64> &chave,
                                         const TChavesEnvioEmail &chaves) const
{
    // The rows: the source's select with its own condition and the keys.
    const QString coluna = QStringLiteral("a.") + NomeSQL(layout.CampoChave);
    // The source's condition is put in parentheses so that an "or" inside it cannot widen the
    // selection: "x = 1 or y = 2" becomes "(x = 1 or y = 2)" followed by "and" and the key
    // condition. With neither condition, no "where" is written. The key column is qualified with
    // "a.", so the source's select has to give that alias to the table that holds it.
    const auto sentenca = [&](const QString &condicao) {
        QString sql = QStringLiteral("select ") + layout.SqlSelect;
        QStringList condicoes;
        if (!layout.SqlWhere.isEmpty())
            condicoes.append(QLatin1Char('(') + layout.SqlWhere + QLatin1Char(')'));
        if (!condicao.isEmpty())
            condicoes.append(condicao);
        if (!condicoes.isEmpty())
            sql += QStringLiteral("\nwhere ") + condicoes.join(QStringLiteral("\nand "));
        return sql;
    };
    TLinhasEnvioEmail lidas;
    {
        TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
        // The batches of a long key list run in one read-only transaction, kept open from here
        // until EncerrarLeituras.
        executor.ManterLeituras(true);
        const auto ler = [&](const QString &condicao, const QHash<QString, QVariant> &valores) {
            TResultadoSQL resultado = executor.Executar(sentenca(condicao), valores);
            // The columns are simply overwritten, as each batch runs the same select; the rows
            // accumulate.
            lidas.Colunas = resultado.Colunas;
            lidas.Linhas += std::move(resultado.Linhas);
        };
        if (chave) {
            ler(coluna + QStringLiteral(" = :KOLT_CHAVE"), {{QStringLiteral("KOLT_CHAVE"), *chave}});
        } else if (chaves.Todas) {
            ler(QString(), {});
        } else {
            // With 1200 keys this runs three statements, of 500, 500 and 200 keys, as mid stops at
            // the end of the list. An empty list runs none and leaves columns and rows empty,
            // which Enviar answers with false.
            for (qsizetype inicio = 0; inicio < chaves.Chaves.size(); inicio += env_ChavesPorSentenca) {
                QVariantList lote;
                for (qint64 valor : chaves.Chaves.mid(inicio, env_ChavesPorSentenca))
                    lote.append(valor);
                TValoresSQL valores;
                // The condition's text and the values put into valores belong together: the names
                // in one are bound from the other, so both have to reach the same statement.
                const QString condicao = CondicaoEmLista(coluna, lote, QStringLiteral("KOLT_CHAVE"), valores);
                QHash<QString, QVariant> porNome;
                for (const auto &[nome, valor] : std::as_const(valores))
                    porNome.insert(nome, valor);
                ler(condicao, porNome);
            }
        }
        executor.EncerrarLeituras();
    }
    return lidas;
}

bool TEnvioEmail::Enviar(const std::optional<qint64> &chave, const TChavesEnvioEmail &chaves)
{
    // Reset before anything can throw, so a refused sending does not show the figures of the one
    // before.
    FEnviadas = 0;
    FRecusados.clear();
    // The password first: a secret that does not open sends nothing.
    const TConfiguracaoSmtp configuracao = ConfiguracaoSmtp();
    if (!EnderecoEmailValido(FServidor.Login))
        throw ERecusa(TituloEnvio, QStringLiteral("O usuário \"%1\" do servidor de e-mail não é um endereço de "
                                                  "e-mail válido para remetente.")
                                       .arg(FServidor.Login));

    // Stands outside the try, so a database error while loading the layout is not reported as a
    // failure of the sending.
    const TLayout layout = LerLayout();

    // Declared outside the try so that the handler can name the row. It stays empty until the loop
    // begins, and an error before that names no address.
    QString endereco;
    bool enviado = false;   // the row's message was accepted
    try {
        const TLinhasEnvioEmail lidas = LerLinhas(layout, chave, chaves);
        const QList<QVariantList> &linhas = lidas.Linhas;
        TRegistroEmail registro;
        registro.Colunas = lidas.Colunas;
        // Tested before the e-mail column is looked up, because a reading that ran no statement
        // has no columns either and would be taken for a faulty source.
        if (linhas.isEmpty())
            return false;
        const int colunaEmail = registro.Indice(layout.CampoEmail);
        // Handled by the EKoltErro branch below, so the clerk sees it after MensagemErroEnvio and
        // without an address.
        if (colunaEmail < 0)
            throw EKoltErro(QStringLiteral("A fonte de dados não devolve o campo de e-mail %1.").arg(layout.CampoEmail));

        // The layout's check, merged with the first row.
        const TParametrosEmail parametros = ParametrosDoLayout(FIdEmail);
        // Only the first row's values are used for this check; the rows after it are merged and
        // sent without another one.
        registro.Valores = linhas.first();
        if (TMesclagemEmail::TemMarcador(DocumentoMesclado(layout.Relatorio, registro, parametros)))
            throw ERecusa(TituloEnvio, MensagemErroLayout);

        env_Progresso progresso(FProgresso, int(linhas.size()));
        TClienteSmtp cliente(configuracao);
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const QVariantList &linha = linhas.at(i);
            registro.Valores = linha;
            endereco = TextoDoCampo(linha.value(colunaEmail)).trimmed();
            // Cleared for each row. Without this, a failure on the third row would be told as sent
            // because the second one was.
            enviado = false;
            progresso.Avancar(endereco);
            // A row may hold several addresses, and they all go in the one message's Para. A
            // single invalid one refuses the whole row.
            const QStringList destinatarios = EnderecosEmail(endereco);
            const auto invalido = std::find_if_not(destinatarios.cbegin(), destinatarios.cend(), EnderecoEmailValido);
            if (destinatarios.isEmpty() || invalido != destinatarios.cend()) {
                // A single sending stops with the refusal, while a list records the row and goes
                // on. The record keeps the index from zero, but its text counts from one: index 4
                // reads "Linha 5".
                if (chave)
                    throw ERecusa(TituloEnderecoInvalido, MensagemEnderecoInvalido);
                // Not sent, and told at the end.
                FRecusados.append({int(i), QStringLiteral("Linha %1: %2").arg(i + 1).arg(endereco),
                                   destinatarios.isEmpty()
                                       ? QStringLiteral("A linha não tem endereço de e-mail.")
                                       : QStringLiteral("\"%1\" não é um endereço de e-mail válido.").arg(*invalido)});
                continue;
            }
            cliente.Enviar(Mensagem(layout, registro, parametros, destinatarios));
            // Set only after the client returns, so a message that failed is neither counted nor
            // told as sent.
            enviado = true;
            ++FEnviadas;
        }
        // If closing the connection fails, enviado is still true when the last row was sent, and
        // the error then says that its message went.
        cliente.Desconectar();
    } catch (const ERecusa &) {
        // A refusal already has its own title and text, such as MensagemErroLayout, and passes
        // unchanged; the branch below rewrites other errors as refusals of the sending.
        throw;
    } catch (const EKoltErro &erro) {
        // The row under way is named as sent only when its message went.
        QString mensagem = MensagemErroEnvio + erro.Mensagem();
        if (enviado)
            mensagem += QStringLiteral("\rEmail enviado: ") + endereco;
        else if (!endereco.isEmpty())
            mensagem += QStringLiteral("\rEmail não enviado: ") + endereco;
        throw ERecusa(TituloEnvio, mensagem);
    }
    // True as well when every row was refused for its address; Enviadas and Recusados tell the two
    // outcomes apart.
    return true;
}

QString TEnvioEmail::TextoConclusao() const
{
    // The singular is for exactly 1; a run that sent nothing reads "0 e-mails enviados".
    return FEnviadas == 1 ? QStringLiteral("Envio concluído: 1 e-mail enviado.")
                          : QStringLiteral("Envio concluído: %1 e-mails enviados.").arg(FEnviadas);
}
