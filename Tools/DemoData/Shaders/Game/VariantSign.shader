// The scene variants' signs: their colour, unlit; lightmapped, the colour times the scene's
// lightmap (the variant's, which the variant switcher assigns), so each variant's light shows.
Shader "Game/VariantSign" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
	}
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		Pass {
			Name "FORWARD"
			Tags { "LightMode" = "ForwardBase" }
			Program "vp" {
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" }
					Bind "vertex" Vertex
					Vector 0 [_Color]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main ()
{
  gl_FragColor = _Color;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" }
					Bind "vertex" Vertex
					Vector 0 [_Color]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = _Color;
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_ON" }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_Color]
					Vector 1 [orbel_LightmapST]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orbel_LightmapST;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * orbel_LightmapST.xy + orbel_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform sampler2D orbel_Lightmap;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = vec4 (_Color.rgb * texture2D (orbel_Lightmap, xlv_TEXCOORD0).rgb, _Color.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_ON" }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_Color]
					Vector 1 [orbel_LightmapST]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orbel_LightmapST;
out mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * orbel_LightmapST.xy + orbel_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform sampler2D orbel_Lightmap;
in mediump vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4 (_Color.rgb * texture (orbel_Lightmap, xlv_TEXCOORD0).rgb, _Color.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" } "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" } "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_ON" } SetTexture 0 [orbel_Lightmap] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_ON" } SetTexture 0 [orbel_Lightmap] 2D "!!GLES3" }
			}
		}
	}
}
