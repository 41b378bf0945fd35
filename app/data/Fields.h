#pragma once

#include <QString>
#include <QStringList>

// Every table and field name of the database file, spelt once. The schema is
// built from these, and the stores read and write through them, so a name
// cannot be written two ways.
namespace Tbl {
inline const QString T_Abertas = QStringLiteral("T_Abertas");
inline const QString T_Pedidos = QStringLiteral("T_Pedidos");
inline const QString T_Caixa = QStringLiteral("T_Caixa");
inline const QString T_Vendas1 = QStringLiteral("T_Vendas1");
inline const QString T_Vendas2 = QStringLiteral("T_Vendas2");
inline const QString T_Nota = QStringLiteral("T_Nota");
inline const QString T_Produtos = QStringLiteral("T_Produtos");
inline const QString T_Grupos = QStringLiteral("T_Grupos");
inline const QString T_Garcons = QStringLiteral("T_Garcons");
inline const QString T_Parametros = QStringLiteral("T_Parametros");
inline const QString T_Seguranca = QStringLiteral("T_Seguranca");
inline const QString T_IdPedidosExcluidos = QStringLiteral("T_IdPedidosExcluidos");

// Every table name, in the schema's order.
inline const QStringList& all()
{
    static const QStringList names = {T_Abertas, T_Pedidos,    T_Caixa,     T_Vendas1,
                                      T_Vendas2, T_Nota,       T_Produtos,  T_Grupos,
                                      T_Garcons, T_Parametros, T_Seguranca, T_IdPedidosExcluidos};
    return names;
}
} // namespace Tbl

// A field that several tables share (IdMesa, IdPedido, Qtde...) has one constant.
namespace Fld {
inline const QString IdMesa = QStringLiteral("IdMesa");
inline const QString IdPedido = QStringLiteral("IdPedido");
inline const QString IdGarcom = QStringLiteral("IdGarcom");
inline const QString DataAbertura = QStringLiteral("DataAbertura");
inline const QString HoraAbertura = QStringLiteral("HoraAbertura");
inline const QString HoraUltimoPedido = QStringLiteral("HoraUltimoPedido");
inline const QString Diferenca = QStringLiteral("Diferenca");
inline const QString Total = QStringLiteral("Total");
inline const QString Abatimento = QStringLiteral("Abatimento");
inline const QString resp = QStringLiteral("resp");
inline const QString Impressao = QStringLiteral("Impressao");
inline const QString IdOrdem = QStringLiteral("IdOrdem");
inline const QString IdProduto = QStringLiteral("IdProduto");
inline const QString Qtde = QStringLiteral("Qtde");
inline const QString VlUnitario = QStringLiteral("VlUnitario");
inline const QString IdUsuario = QStringLiteral("IdUsuario");
inline const QString Consumo = QStringLiteral("Consumo");
inline const QString ValorGarcom = QStringLiteral("ValorGarcom");
inline const QString StatusGarcom = QStringLiteral("StatusGarcom");
inline const QString ValorCover = QStringLiteral("ValorCover");
inline const QString StatusCover = QStringLiteral("StatusCover");
inline const QString DataEncerramento = QStringLiteral("DataEncerramento");
inline const QString HoraEncerramento = QStringLiteral("HoraEncerramento");
inline const QString DataVenda = QStringLiteral("DataVenda");
inline const QString Horavenda = QStringLiteral("Horavenda");
inline const QString Digito = QStringLiteral("Digito");
inline const QString Descricao = QStringLiteral("Descricao");
inline const QString Linha1 = QStringLiteral("Linha1");
inline const QString Linha2 = QStringLiteral("Linha2");
inline const QString Preco = QStringLiteral("Preco");
inline const QString Estoque = QStringLiteral("Estoque");
inline const QString Vendas = QStringLiteral("Vendas");
inline const QString IdGrupo = QStringLiteral("IdGrupo");
inline const QString Nome = QStringLiteral("Nome");
inline const QString CPF = QStringLiteral("CPF");
inline const QString Telefone = QStringLiteral("Telefone");
inline const QString IdParametro = QStringLiteral("IdParametro");
inline const QString NomeFantasia = QStringLiteral("NomeFantasia");
inline const QString Endereco1 = QStringLiteral("Endereco1");
inline const QString Endereco2 = QStringLiteral("Endereco2");
inline const QString Frase1 = QStringLiteral("Frase1");
inline const QString Frase2 = QStringLiteral("Frase2");
inline const QString MargemEsquerda = QStringLiteral("MargemEsquerda");
inline const QString LinhasBranco = QStringLiteral("LinhasBranco");
inline const QString PercGarcom = QStringLiteral("PercGarcom");
inline const QString PercCover = QStringLiteral("PercCover");
inline const QString MesaStatus = QStringLiteral("MesaStatus");
inline const QString Fabricante = QStringLiteral("Fabricante");
inline const QString FoneFabricante = QStringLiteral("FoneFabricante");
inline const QString IdMaxPedido = QStringLiteral("IdMaxPedido");
inline const QString Usuario = QStringLiteral("Usuario");
inline const QString Senha = QStringLiteral("Senha");
inline const QString Autorizacao = QStringLiteral("Autorizacao");
inline const QString IdPedidoExcluido = QStringLiteral("IdPedidoExcluido");

// Every field name, each once.
inline const QStringList& all()
{
    static const QStringList names = {IdMesa,
                                      IdPedido,
                                      IdGarcom,
                                      DataAbertura,
                                      HoraAbertura,
                                      HoraUltimoPedido,
                                      Diferenca,
                                      Total,
                                      Abatimento,
                                      resp,
                                      Impressao,
                                      IdOrdem,
                                      IdProduto,
                                      Qtde,
                                      VlUnitario,
                                      IdUsuario,
                                      Consumo,
                                      ValorGarcom,
                                      StatusGarcom,
                                      ValorCover,
                                      StatusCover,
                                      DataEncerramento,
                                      HoraEncerramento,
                                      DataVenda,
                                      Horavenda,
                                      Digito,
                                      Descricao,
                                      Linha1,
                                      Linha2,
                                      Preco,
                                      Estoque,
                                      Vendas,
                                      IdGrupo,
                                      Nome,
                                      CPF,
                                      Telefone,
                                      IdParametro,
                                      NomeFantasia,
                                      Endereco1,
                                      Endereco2,
                                      Frase1,
                                      Frase2,
                                      MargemEsquerda,
                                      LinhasBranco,
                                      PercGarcom,
                                      PercCover,
                                      MesaStatus,
                                      Fabricante,
                                      FoneFabricante,
                                      IdMaxPedido,
                                      Usuario,
                                      Senha,
                                      Autorizacao,
                                      IdPedidoExcluido};
    return names;
}
} // namespace Fld

// Tables later builds add to a file made without them: every new file has
// them, an older one gets them on first use (Schema::added()).
namespace Tbl {
inline const QString T_FalhasLogin = QStringLiteral("T_FalhasLogin");
inline const QString T_Pagamentos = QStringLiteral("T_Pagamentos");
inline const QString T_Pix = QStringLiteral("T_Pix");
// The preparation stations (kitchen, bar), the station of each product
// group, what each station has received of an order, the tickets waiting
// for their printer and the last ticket each station got of an order.
inline const QString T_Estacoes = QStringLiteral("T_Estacoes");
inline const QString T_GrupoEstacao = QStringLiteral("T_GrupoEstacao");
inline const QString T_Preparo = QStringLiteral("T_Preparo");
inline const QString T_FilaPreparo = QStringLiteral("T_FilaPreparo");
inline const QString T_UltimoPreparo = QStringLiteral("T_UltimoPreparo");
} // namespace Tbl

namespace Fld {
// T_FalhasLogin: failed logins in a row and when the last one was.
inline const QString Falhas = QStringLiteral("Falhas");
inline const QString DataFalha = QStringLiteral("DataFalha");
inline const QString HoraFalha = QStringLiteral("HoraFalha");
// T_Pagamentos: how each closed order was paid, one row a payment.
inline const QString Seq = QStringLiteral("Seq");
inline const QString Tipo = QStringLiteral("Tipo");
inline const QString Valor = QStringLiteral("Valor");
inline const QString Troco = QStringLiteral("Troco");
inline const QString Data = QStringLiteral("Data");
inline const QString Hora = QStringLiteral("Hora");
// T_Pix: the business's Pix receiver, one row.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Cidade = QStringLiteral("Cidade");
} // namespace Fld

// The audit trail: one row per sensitive action, each chained to the one
// before, and the one-row head every append holds while it writes.
namespace Tbl {
inline const QString T_Auditoria = QStringLiteral("T_Auditoria");
inline const QString T_AuditoriaTopo = QStringLiteral("T_AuditoriaTopo");
} // namespace Tbl

namespace Fld {
inline const QString Sequencia = QStringLiteral("Sequencia");
inline const QString DataUtc = QStringLiteral("DataUtc");
inline const QString HoraUtc = QStringLiteral("HoraUtc");
inline const QString DataLocal = QStringLiteral("DataLocal");
inline const QString HoraLocal = QStringLiteral("HoraLocal");
inline const QString Terminal = QStringLiteral("Terminal");
inline const QString Acao = QStringLiteral("Acao");
inline const QString ValorAntes = QStringLiteral("ValorAntes");
inline const QString ValorDepois = QStringLiteral("ValorDepois");
inline const QString Texto = QStringLiteral("Texto");
inline const QString Cadeia = QStringLiteral("Cadeia");
inline const QString IdTopo = QStringLiteral("IdTopo");
inline const QString IdEstacao = QStringLiteral("IdEstacao");
inline const QString Impressora = QStringLiteral("Impressora");
// The opening of the order (date and time), so a number used again is another order.
inline const QString Abertura = QStringLiteral("Abertura");
inline const QString Conteudo = QStringLiteral("Conteudo");
inline const QString Reserva = QStringLiteral("Reserva");
inline const QString ReservaEm = QStringLiteral("ReservaEm");
// The ticket went out to its printer, whose answer never came back.
inline const QString Enviando = QStringLiteral("Enviando");
// How many tickets a station has had of an order: the last one's number.
inline const QString Envios = QStringLiteral("Envios");
} // namespace Fld
